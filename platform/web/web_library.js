// The calls the browser backend makes into its page. The page (tevrolin_page.js) keeps the
// input queue, the clock and the canvas in Module.tevrolinPage.
mergeInto(LibraryManager.library, {
  tevrolin_web_next_message: function (message, wParam, lParam) {
    var next = Module.tevrolinPage.nextMessage();
    if (!next) {
      return 0;
    }
    HEAPU32[message >> 2] = next[0];
    HEAPU32[wParam >> 2] = next[1];
    HEAP32[lParam >> 2] = next[2];
    return 1;
  },

  tevrolin_web_now: function () {
    return Module.tevrolinPage.now();
  },

  tevrolin_web_animation_frame__deps: ['$Asyncify'],
  tevrolin_web_animation_frame: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.tevrolinPage.nextAnimationFrame(wakeUp);
    });
  },

  tevrolin_web_steady_now: function () {
    return performance.now();
  },

  tevrolin_web_show: function (rgba, width, height, first, end) {
    Module.tevrolinPage.show(HEAPU8, rgba, width, height, first, end);
  },

  tevrolin_web_set_icon: function (pixels, width, height) {
    Module.tevrolinPage.setIcon(HEAPU8.slice(pixels, pixels + width * height * 4), width, height);
  },

  tevrolin_web_show_pointer: function (show) {
    Module.tevrolinPage.showPointer(show !== 0);
  },

  tevrolin_web_game_ended: function (exitCode) {
    Module.tevrolinPage.gameEnded(exitCode);
  },

  tevrolin_web_wait_for_new_run__deps: ['$Asyncify'],
  tevrolin_web_wait_for_new_run: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.tevrolinPage.waitForNewRun(wakeUp);
    });
  },
});
