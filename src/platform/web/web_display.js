// The page's full screen for the game (linked with --js-library). A phone
// or tablet goes full screen on the player's first tap, with landscape
// locked where the browser allows it; the game's heads-up control leaves and
// enters it again. Leaving through the control is remembered for the tab, so
// its next loads stay in the page as the player chose.
mergeInto(LibraryManager.library, {
  $BankdayScreen: {
    windowedKey: 'bankday-windowed',
    element: function() { return document.fullscreenElement || document.webkitFullscreenElement || null; },
    supported: function() {
      return !!(document.fullscreenEnabled || document.webkitFullscreenEnabled);
    },
    // An installed game the system opened full screen has no full screen of
    // the page's to enter or leave.
    systemFullScreen: function() {
      return !BankdayScreen.element() && window.matchMedia('(display-mode: fullscreen)').matches;
    },
    remember: function(windowed) {
      try {
        if (windowed) sessionStorage.setItem(BankdayScreen.windowedKey, '1');
        else sessionStorage.removeItem(BankdayScreen.windowedKey);
      } catch (err) {}
    },
    chosenWindowed: function() {
      try { return sessionStorage.getItem(BankdayScreen.windowedKey) === '1'; } catch (err) { return false; }
    },
    enter: function() {
      var root = document.documentElement;
      var request = root.requestFullscreen || root.webkitRequestFullscreen;
      if (!request) return;
      Promise.resolve(request.call(root, { navigationUI: 'hide' })).then(function() {
        // The table is laid out for a phone held sideways.
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function() {});  // refused (no recent tap, or no lock on this browser): the game plays on as it is
    },
    leave: function() {
      if (screen.orientation && screen.orientation.unlock) {
        try { screen.orientation.unlock(); } catch (err) {}
      }
      var exit = document.exitFullscreen || document.webkitExitFullscreen;
      if (exit && BankdayScreen.element()) Promise.resolve(exit.call(document)).catch(function() {});
    },
  },

  // The first finger lifted on the canvas takes a phone full screen (a tap's
  // end, so the tap itself lands where the player saw it).
  bankday_web_display_listen__deps: ['$BankdayScreen'],
  bankday_web_display_listen: function(selector) {
    var canvas = document.querySelector(UTF8ToString(selector));
    function firstTap(e) {
      canvas.removeEventListener('pointerup', firstTap);
      if (e.pointerType === 'mouse' || !window.matchMedia('(pointer: coarse)').matches) return;
      if (BankdayScreen.chosenWindowed() || !BankdayScreen.supported() || BankdayScreen.systemFullScreen()) return;
      if (!BankdayScreen.element()) BankdayScreen.enter();
    }
    canvas.addEventListener('pointerup', firstTap);
  },

  // 1: the page can switch; 2: it is full screen now.
  bankday_web_display_state__deps: ['$BankdayScreen'],
  bankday_web_display_state: function() {
    var can = BankdayScreen.supported() && !BankdayScreen.systemFullScreen();
    return (can ? 1 : 0) | (BankdayScreen.element() ? 2 : 0);
  },

  bankday_web_display_set__deps: ['$BankdayScreen'],
  bankday_web_display_set: function(on) {
    BankdayScreen.remember(!on);
    if (on) BankdayScreen.enter();
    else BankdayScreen.leave();
  },
});
