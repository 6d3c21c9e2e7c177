// Browser-side helpers of the web platform layer (linked with --js-library):
// pointer events into the game's pointer router, localStorage access, sound
// and vibration, and the page hooks the shell provides (messages, first
// frame, console).
mergeInto(LibraryManager.library, {
  // A JavaScript string as a NUL-terminated UTF-8 copy on the heap, which the
  // C++ caller frees.
  $bankdayHeapString__deps: ['malloc'],
  $bankdayHeapString: function(text) {
    var size = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
  },

  // Listens to pointer events on the canvas and forwards them to
  // bankday_web_on_pointer(phase, contact, x, y) in CSS pixels from the
  // canvas's top left. Phases: 0 down, 1 move, 2 up, 3 cancel, 4 hover.
  // Coalesced moves are forwarded one by one so fast strokes stay smooth.
  bankday_web_listen_pointer: function(selector) {
    var canvas = document.querySelector(UTF8ToString(selector));
    function send(phase, e) {
      var r = canvas.getBoundingClientRect();
      _bankday_web_on_pointer(phase, e.pointerId, e.clientX - r.left, e.clientY - r.top);
    }
    canvas.addEventListener('pointerdown', function(e) {
      if (e.pointerType === 'mouse' && e.button !== 0) return;
      // Keeps the moves coming when the finger leaves the canvas, and stops
      // the browser from selecting, focusing or starting a gesture.
      try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
      e.preventDefault();
      send(0, e);
    });
    canvas.addEventListener('pointermove', function(e) {
      if (e.pointerType === 'mouse' && e.buttons === 0) { send(4, e); return; }
      var list = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
      if (list.length === 0) list = [e];
      for (var i = 0; i < list.length; ++i) send(1, list[i]);
    });
    canvas.addEventListener('pointerup', function(e) { send(2, e); });
    canvas.addEventListener('pointercancel', function(e) { send(3, e); });
    // Touch events would otherwise scroll, zoom, refresh the page or be
    // replayed as mouse clicks; the pointer events above carry the input.
    var block = function(e) { e.preventDefault(); };
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function(type) {
      canvas.addEventListener(type, block, { passive: false });
    });
    ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick'].forEach(function(type) {
      canvas.addEventListener(type, block);
    });
  },

  // Forwards the keys the game answers to bankday_web_on_key(code), in the
  // order of engine::KeyCode: enter, space, backspace, left, right, up, down,
  // then the digits 0..9. Space, Backspace and the arrows would otherwise
  // scroll or leave the page. A held key repeats only the arrows; keys with
  // Ctrl, Alt or Meta are the browser's, and so are Escape and F11 (full screen).
  bankday_web_listen_keys: function() {
    var codes = { 'Enter': 0, ' ': 1, 'Backspace': 2, 'ArrowLeft': 3, 'ArrowRight': 4, 'ArrowUp': 5, 'ArrowDown': 6 };
    document.addEventListener('keydown', function(e) {
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      var code = e.key in codes ? codes[e.key] : (/^[0-9]$/.test(e.key) ? 7 + Number(e.key) : -1);
      if (code < 0) return;
      e.preventDefault();
      if (e.repeat && (code < 3 || code > 6)) return;
      _bankday_web_on_key(code);
    });
  },

  // Every localStorage item whose key starts with prefix, its JSON read here,
  // as WebStore's records (src/platform/web/web_store.cpp: kind 'i', 's' or
  // 'g' for neither, the key's and value's lengths in bytes, a newline, key
  // and value) after the records' own length and a newline; 0 when the
  // browser refuses access (private mode, blocked storage).
  bankday_web_storage_read__deps: ['$bankdayHeapString'],
  bankday_web_storage_read: function(prefix) {
    var p = UTF8ToString(prefix);
    var records = '';
    try {
      for (var i = 0; i < localStorage.length; ++i) {
        var key = localStorage.key(i);
        if (key === null || key.lastIndexOf(p, 0) !== 0) continue;
        var text = localStorage.getItem(key);
        var value = null;
        try { value = JSON.parse(text); } catch (err) {}
        var kind = 'g';
        if (typeof value === 'string') kind = 's';
        else if (/^\s*-?(0|[1-9][0-9]*)\s*$/.test(text) && value >= -2147483648 && value <= 2147483647) kind = 'i';
        var name = key.substring(p.length);
        var shown = kind === 's' ? value : kind === 'i' ? String(value) : '';
        records += kind + lengthBytesUTF8(name) + ' ' + lengthBytesUTF8(shown) + '\n' + name + shown;
      }
    } catch (err) {
      return 0;
    }
    return bankdayHeapString(lengthBytesUTF8(records) + '\n' + records);
  },

  // Makes the prefixed items equal the records `items` (WebStore's: kind,
  // lengths, key and value; each value stored as its JSON text): sets them
  // all, then removes the other prefixed keys. Returns 1, or 0 when the
  // browser refused (quota, private mode).
  bankday_web_storage_write: function(prefix, items, size) {
    var p = UTF8ToString(prefix);
    var bytes = HEAPU8.subarray(items, items + size);
    var decoder = new TextDecoder();  // invalid UTF-8 becomes replacement characters
    var wanted = {};
    for (var at = 0; at < size;) {
      var head = /^([is])([0-9]+) ([0-9]+)\n/.exec(decoder.decode(bytes.subarray(at, Math.min(size, at + 32))));
      if (!head) break;
      var keyAt = at + head[0].length;
      var valueAt = keyAt + Number(head[2]);
      at = valueAt + Number(head[3]);
      var value = decoder.decode(bytes.subarray(valueAt, at));
      wanted[decoder.decode(bytes.subarray(keyAt, valueAt))] = head[1] === 'i' ? value : JSON.stringify(value);
    }
    try {
      // New values first: a refusal half-way then removes nothing.
      for (var k in wanted) localStorage.setItem(p + k, wanted[k]);
      var stale = [];
      for (var i = 0; i < localStorage.length; ++i) {
        var key = localStorage.key(i);
        if (key !== null && key.lastIndexOf(p, 0) === 0 && !(key.substring(p.length) in wanted)) stale.push(key);
      }
      stale.forEach(function(key) { localStorage.removeItem(key); });
    } catch (err) {
      return 0;
    }
    return 1;
  },

  // Sound: the cues' samples (from WebAudioDevice), their AudioBuffers once
  // the AudioContext exists, the sources playing, and a short record of what
  // was played or skipped (Module.bankdayAudio, for tests and debugging).
  $BankdayAudio: {
    context: null,
    sounds: [],    // per cue: { name, samples (Float32Array), rate, buffer }
    playing: [],
    played: [],    // names of the latest cues heard
    skipped: 0,    // cues asked for before the first gesture started sound
    waiting: [],   // cues asked for while the context was starting: { cue, gain }
    vibrations: 0,
    state: function() { return BankdayAudio.context ? BankdayAudio.context.state : 'none'; },
    buffer: function(sound) {
      if (!sound.buffer && BankdayAudio.context) {
        sound.buffer = BankdayAudio.context.createBuffer(1, sound.samples.length, sound.rate);
        sound.buffer.getChannelData(0).set(sound.samples);
      }
      return sound.buffer;
    },
    // Plays one cue now (the context runs).
    start: function(cue, gain) {
      var a = BankdayAudio;
      var sound = a.sounds[cue];
      var source = a.context.createBufferSource();
      source.buffer = a.buffer(sound);
      var level = a.context.createGain();
      level.gain.value = gain;
      source.connect(level);
      level.connect(a.context.destination);
      source.onended = function() {
        var i = a.playing.indexOf(source);
        if (i >= 0) a.playing.splice(i, 1);
      };
      a.playing.push(source);
      source.start();
      a.played.push(sound.name);
      if (a.played.length > 64) a.played.shift();
    },
  },

  bankday_web_audio_add__deps: ['$BankdayAudio'],
  bankday_web_audio_add: function(cue, name, samples, count, rate) {
    var start = samples >> 2;
    BankdayAudio.sounds[cue] = { name: UTF8ToString(name), samples: HEAPF32.slice(start, start + count), rate: rate };
  },

  // Browsers let a page start audio only inside a user's gesture: the first
  // press, release or key makes the AudioContext (or resumes it), and the
  // listeners go once it runs.
  bankday_web_audio_listen__deps: ['$BankdayAudio'],
  bankday_web_audio_listen: function() {
    Module['bankdayAudio'] = BankdayAudio;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    var types = ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown'];
    function done() {
      types.forEach(function(type) { document.removeEventListener(type, unlock, true); });
    }
    function unlock() {
      var a = BankdayAudio;
      try {
        if (!a.context) {
          a.context = new Context();
          a.context.onstatechange = function() {
            if (a.context.state !== 'running') return;
            done();
            // What the first touches asked for while sound was starting
            // (Firefox takes a second or two) is heard now, each cue once.
            var waiting = a.waiting;
            a.waiting = [];
            waiting.forEach(function(w) { a.start(w.cue, w.gain); });
          };
        }
        if (a.context.state !== 'running') a.context.resume();
        // Some browsers start output only once a sound plays inside the gesture.
        var source = a.context.createBufferSource();
        source.buffer = a.context.createBuffer(1, 1, a.context.sampleRate);
        source.connect(a.context.destination);
        source.start();
      } catch (err) {
        return;
      }
      if (a.context.state === 'running') done();
    }
    types.forEach(function(type) { document.addEventListener(type, unlock, true); });
  },

  bankday_web_audio_play__deps: ['$BankdayAudio'],
  bankday_web_audio_play: function(cue, gain) {
    var a = BankdayAudio;
    if (!a.sounds[cue] || !a.context) { a.skipped++; return; }
    if (a.context.state === 'running') {
      a.start(cue, gain);
    } else if (!a.waiting.some(function(w) { return w.cue === cue; }) && a.waiting.length < 8) {
      a.waiting.push({ cue: cue, gain: gain });
    }
  },

  bankday_web_audio_stop__deps: ['$BankdayAudio'],
  bankday_web_audio_stop: function() {
    BankdayAudio.playing.forEach(function(source) { try { source.stop(); } catch (err) {} });
    BankdayAudio.playing = [];
    BankdayAudio.waiting = [];
  },

  // A pattern of `pulses` buzzes. Browsers allow it only once the player has
  // touched the page, and only phones have a vibrator.
  bankday_web_vibrate__deps: ['$BankdayAudio'],
  bankday_web_vibrate: function(pulse, pulses, gap) {
    if (!navigator.vibrate) return;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    var pattern = [];
    for (var i = 0; i < pulses; ++i) {
      if (i > 0) pattern.push(gap);
      pattern.push(pulse);
    }
    try { if (navigator.vibrate(pattern)) BankdayAudio.vibrations++; } catch (err) {}
  },

  // The page address's query parameter `name` (?seed=5 -> "5") as a string
  // the caller frees, or 0 when the address has none.
  bankday_web_url_param__deps: ['$bankdayHeapString'],
  bankday_web_url_param: function(name) {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    return value === null ? 0 : bankdayHeapString(value);
  },
  // How many times the address gives `name` (?seed=1&seed=2 -> 2).
  bankday_web_url_param_count: function(name) {
    return new URLSearchParams(location.search).getAll(UTF8ToString(name)).length;
  },

  // One tab owns the progress: the newest to claim it writes its mark under
  // "bankday-owner"; the others hear of it through the storage event (and
  // look again before a save) and save no more.
  bankday_web_store_claim: function() {
    var mark = Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);
    Module['bankdayStore'] = { mark: mark, lost: false };
    try { localStorage.setItem('bankday-owner', mark); } catch (err) { return; }
    window.addEventListener('storage', function (event) {
      if (event.key === 'bankday-owner' && event.newValue !== null && event.newValue !== mark) {
        Module['bankdayStore'].lost = true;
      }
    });
  },
  bankday_web_store_owned: function(look) {
    var store = Module['bankdayStore'];
    if (!store) return 1;
    if (look && !store.lost) {
      try {
        var owner = localStorage.getItem('bankday-owner');
        if (owner !== null && owner !== store.mark) store.lost = true;
      } catch (err) {}
    }
    return store.lost ? 0 : 1;
  },

  // The recording the page asked to replay (window.bankday.replay keeps it in
  // sessionStorage before it reloads with ?replay, or, past its quota, in
  // IndexedDB, which the page reads first), as a string the caller frees; 0
  // when there is none or the browser refuses storage.
  bankday_web_replay_text__deps: ['$bankdayHeapString'],
  bankday_web_replay_text: function() {
    var text = typeof Module['replayText'] === 'string' ? Module['replayText'] : null;  // read from IndexedDB
    try { if (text === null) text = sessionStorage.getItem('bankday-replay'); } catch (err) {}
    return text === null ? 0 : bankdayHeapString(text);
  },

  // A replay (or a game that turned its own screen) shows the game's own
  // screen: the drawing buffer is the game's size and the page scales it to
  // fit, letterboxed; off again when the page's size rules once more.
  bankday_web_canvas_contain: function(selector, on) {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (canvas) canvas.classList.toggle('replaying', !!on);
  },

  // The shell page notes that a replay has played to its end.
  bankday_web_replay_over: function(frames) {
    if (Module['onReplayOver']) Module['onReplayOver'](frames);
  },

  // Log lines to the browser console: 0 information, 1 warning.

  bankday_web_console: function(level, text) {
    var line = UTF8ToString(text);
    if (level === 1) console.warn(line); else console.log(line);
  },

  // The shell page shows a readable message over the canvas (or, with no
  // shell, an alert) and hides its loading indicator on the first frame.
  bankday_web_show_message: function(text) {
    var message = UTF8ToString(text);
    if (Module['showMessage']) Module['showMessage'](message); else alert(message);
  },
  bankday_web_hide_message: function() {
    if (Module['hideMessage']) Module['hideMessage']();
  },
  bankday_web_first_frame: function() {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },

  // The safe area's insets in CSS pixels (left, top, right, bottom: what
  // env(safe-area-inset-*) gives under viewport-fit=cover) and whether the
  // player asks for reduced motion, written as five floats at out. A probe
  // element padded by the insets reads them, as CSS resolves them to pixels.
  bankday_web_screen_traits: function(out) {
    var probe = document.getElementById('bankday-safe-area');
    if (!probe) {
      probe = document.createElement('div');
      probe.id = 'bankday-safe-area';
      probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
          'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
      document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    var values = [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom];
    for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = parseFloat(values[i]) || 0;
    var reduce = window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
    HEAPF32[(out >> 2) + 4] = reduce ? 1 : 0;
  },
});
