// Browser-side helpers of the web platform layer (linked with --js-library):
// pointer events into the game's pointer router, localStorage access, and the
// page hooks the shell provides (messages, first frame, console).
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

  // Every localStorage item whose key starts with prefix, as a JSON object of
  // the keys without the prefix to the raw item text; 0 when the browser
  // refuses access (private mode, blocked storage).
  bankday_web_storage_read__deps: ['$bankdayHeapString'],
  bankday_web_storage_read: function(prefix) {
    var p = UTF8ToString(prefix);
    var out = {};
    try {
      for (var i = 0; i < localStorage.length; ++i) {
        var key = localStorage.key(i);
        if (key !== null && key.lastIndexOf(p, 0) === 0) out[key.substring(p.length)] = localStorage.getItem(key);
      }
    } catch (err) {
      return 0;
    }
    return bankdayHeapString(JSON.stringify(out));
  },

  // Makes the prefixed items equal the JSON object `items` (key without the
  // prefix to item text): sets them all, then removes the other prefixed keys.
  // Returns 1, or 0 when the browser refused (quota, private mode).
  bankday_web_storage_write: function(prefix, items) {
    var p = UTF8ToString(prefix);
    var wanted = JSON.parse(UTF8ToString(items));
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

  // The page address's query parameter `name` (?seed=5 -> "5") as a string
  // the caller frees, or 0 when the address has none.
  bankday_web_url_param__deps: ['$bankdayHeapString'],
  bankday_web_url_param: function(name) {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    return value === null ? 0 : bankdayHeapString(value);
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
  bankday_web_first_frame: function() {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },
});
