//# allFunctionsCalledOnLoad
// (The line above has the browser compile the functions of this file while it loads.)
// The page's own screens around the game: the start screen that waits for the player, the
// touch controls (the pad's W A S D, taps on the picture, the end button), the hint when the
// browser kept an Esc for itself, and the end screen with the score, the time, play again and
// the report. The game is reached only through the page's controls (tevrolin_page.js).
'use strict';

(function () {
  var controls = window.tevrolinControls;
  var game = window.tevrolinGame;
  var canvas = controls.canvas;
  var VK_ESCAPE = 0x1b;

  function byId(id) {
    return document.getElementById(id);
  }

  // Touch layout as soon as the page sees a touch screen or a touch, so that the help and the
  // controls fit the input the player has; mouse and keyboard keep working with it.
  function useTouch() {
    document.body.classList.add('touch');
  }
  if (navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches) {
    useTouch();
  }
  // A touch screen with a mouse beside it (a laptop) is told both ways to play.
  if (matchMedia('(any-pointer: fine)').matches) {
    document.body.classList.add('fine-pointer');
  }
  window.addEventListener('pointerdown', function (event) {
    if (event.pointerType === 'touch' || event.pointerType === 'pen') {
      useTouch();
    }
  }, true);
  // Touches on the picture and the pad are the game's alone: no made-up mouse events, no
  // double-tap zoom, no scrolling and no long-press menu.
  [canvas, byId('pad')].forEach(function (element) {
    ['touchstart', 'touchmove', 'touchend'].forEach(function (type) {
      element.addEventListener(type, function (event) {
        event.preventDefault();
      }, { passive: false });
    });
  });

  // The start screen: a click or tap anywhere starts the clock and the game. It gives the page
  // the keyboard; the pointer is held from the first click in the game on, as some browsers
  // hold it only for a page that has the keyboard already.
  function startGame(fullScreen) {
    byId('start').hidden = true;
    if (fullScreen && !controls.isFullScreen()) {
      controls.toggleFullScreen();
    }
    controls.start();
  }
  // The start screen and the side buttons come up after the canvas has painted the game's
  // first frame, so that their text's layout comes after it rather than before; where the
  // program is slow to arrive (a slow network) they come up after a second without it.
  var screensShown = false;
  function showScreens() {
    if (screensShown) {
      return;
    }
    screensShown = true;
    byId('side').hidden = false;
    if (!game.started) {
      byId('start').hidden = false;
    }
  }
  setTimeout(showScreens, 1000);
  controls.onFirstFrame = function () {
    requestAnimationFrame(function () {
      setTimeout(showScreens, 0);
    });
  };
  // A program that cannot load or start says so on the start screen instead of a black page.
  controls.onFailed = function () {
    var go = document.querySelector('#start .go');
    go.textContent = 'The game could not run. Reload the page to try again.';
    byId('start-fullscreen').hidden = true;
    showScreens();
    byId('start').hidden = false;
  };
  byId('start').addEventListener('click', function () {
    startGame(false);
  });
  byId('start-fullscreen').addEventListener('click', function (event) {
    event.stopPropagation();
    startGame(true);
  });

  // The pad: each finger holds the key under it, several fingers several keys; a key is let
  // go when no finger is on it any more.
  var fingers = {};
  var padHeld = {};
  function keyAt(x, y) {
    var element = document.elementFromPoint(x, y);
    return element && element.classList.contains('pad-key') ? +element.dataset.key : 0;
  }
  function updatePad() {
    var wanted = {};
    Object.keys(fingers).forEach(function (id) {
      if (fingers[id]) {
        wanted[fingers[id]] = true;
      }
    });
    Object.keys(padHeld).forEach(function (vk) {
      if (!wanted[vk]) {
        controls.key(+vk, false);
        delete padHeld[vk];
      }
    });
    Object.keys(wanted).forEach(function (vk) {
      if (!padHeld[vk]) {
        controls.key(+vk, true);
        padHeld[vk] = true;
      }
    });
    document.querySelectorAll('.pad-key').forEach(function (button) {
      button.classList.toggle('held', !!padHeld[button.dataset.key]);
    });
  }
  var pad = byId('pad');
  pad.addEventListener('pointerdown', function (event) {
    event.preventDefault();
    fingers[event.pointerId] = keyAt(event.clientX, event.clientY);
    updatePad();
  });
  pad.addEventListener('pointermove', function (event) {
    if (event.pointerId in fingers) {
      fingers[event.pointerId] = keyAt(event.clientX, event.clientY);
      updatePad();
    }
  });
  ['pointerup', 'pointercancel'].forEach(function (type) {
    window.addEventListener(type, function (event) {
      if (event.pointerId in fingers) {
        delete fingers[event.pointerId];
        updatePad();
      }
    });
  });
  function releasePad() {
    fingers = {};
    updatePad();
  }

  // A tap on the picture aims and fires there: the button goes down as the finger does and
  // comes up as it leaves. The mouse has its own handling in the page.
  var tapping = {};
  canvas.addEventListener('pointerdown', function (event) {
    if (event.pointerType === 'mouse') {
      return;
    }
    event.preventDefault();
    tapping[event.pointerId] = true;
    controls.pointer(event, 'down');
  });
  canvas.addEventListener('pointermove', function (event) {
    if (tapping[event.pointerId]) {
      controls.pointer(event, 'move');
    }
  });
  ['pointerup', 'pointercancel'].forEach(function (type) {
    canvas.addEventListener(type, function (event) {
      if (tapping[event.pointerId]) {
        delete tapping[event.pointerId];
        controls.pointer(event, 'up');
      }
    });
  });

  function endGame() {
    controls.key(VK_ESCAPE, true);
    controls.key(VK_ESCAPE, false);
  }
  byId('end-button').addEventListener('click', endGame);
  byId('hint-end').addEventListener('click', function () {
    hideHint();
    endGame();
  });

  // Where the browser takes the first Esc for itself (to free the locked pointer, or to leave
  // full screen without a keyboard lock) the game never hears it: the page says so.
  var hintTimer = null;
  function hideHint() {
    byId('hint').hidden = true;
  }
  function showHint() {
    // A touch screen with no keyboard has the end button in sight instead.
    var touchOnly = document.body.classList.contains('touch') &&
      !document.body.classList.contains('fine-pointer');
    if (!game.started || game.ended || touchOnly) {
      return;
    }
    byId('hint').hidden = false;
    clearTimeout(hintTimer);
    hintTimer = setTimeout(hideHint, 5000);
  }
  // Full screen left through the page's own button or Alt+Enter, or the pointer freed by
  // leaving the window, is no kept Esc.
  function escKept(fullScreen) {
    if (document.hasFocus() && !(fullScreen && performance.now() - controls.toggledAt < 1000)) {
      showHint();
    }
  }
  var wasLocked = false;
  document.addEventListener('pointerlockchange', function () {
    var locked = document.pointerLockElement !== null;
    if (wasLocked && !locked) {
      escKept(false);
    }
    wasLocked = locked;
  });
  document.addEventListener('fullscreenchange', function () {
    if (!controls.isFullScreen()) {
      escKept(true);
    }
  });
  window.addEventListener('keydown', function (event) {
    if (event.code === 'Escape') {
      hideHint();
    }
  });

  function formatTime(seconds) {
    var whole = Math.max(0, Math.floor(seconds));
    var s = whole % 60;
    return Math.floor(whole / 60) + ':' + (s < 10 ? '0' : '') + s;
  }

  // The end screen: the score the game ended with, the run's time on the game's clock, play
  // again, and the report decoded from the code page the game writes it in.
  var reportUrl = null;
  controls.onEnded = function (end) {
    releasePad();
    tapping = {};
    hideHint();
    byId('end-score').textContent = String(end.score);
    byId('end-time').textContent = formatTime(end.seconds);
    var text = byId('report-text');
    var link = byId('report-download');
    if (reportUrl) {
      URL.revokeObjectURL(reportUrl);
      reportUrl = null;
    }
    if (end.report === null) {
      text.textContent = 'The game has ended, but it left no report.';
      link.hidden = true;
    } else {
      text.textContent = new TextDecoder('euc-kr').decode(end.report);
      reportUrl = URL.createObjectURL(new Blob([end.report], { type: 'application/octet-stream' }));
      link.href = reportUrl;
      link.hidden = false;
    }
    byId('report').hidden = true;
    byId('report-button').setAttribute('aria-expanded', 'false');
    byId('end').hidden = false;
    byId('play-again').focus();
  };
  byId('report-button').addEventListener('click', function (event) {
    var report = byId('report');
    report.hidden = !report.hidden;
    event.currentTarget.setAttribute('aria-expanded', String(!report.hidden));
  });
  byId('play-again').addEventListener('click', function (event) {
    byId('end').hidden = true;
    event.currentTarget.blur();
    controls.playAgain();
  });
})();
