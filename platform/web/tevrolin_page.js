//# allFunctionsCalledOnLoad
// (The line above has the browser compile the functions of this file while it loads.)
// The page around the game: the canvas scaled to the window, the keys and the pointer as the
// window's messages, the clock, full screen, and the calls that the page's screens
// (tevrolin_ui.js) make: start the game, keys and taps from the touch controls, play again.
'use strict';

(function () {
  var WM_CLOSE = 0x0010;
  var WM_KEYDOWN = 0x0100;
  var WM_KEYUP = 0x0101;
  var WM_SYSKEYDOWN = 0x0104;
  var WM_SYSKEYUP = 0x0105;
  var WM_MOUSEMOVE = 0x0200;
  var WM_LBUTTONDOWN = 0x0201;
  var WM_LBUTTONUP = 0x0202;
  var WM_RBUTTONDOWN = 0x0204;
  var WM_RBUTTONUP = 0x0205;
  var REPORT_PATH = '/data/보고서.txt';

  // The picture's size is the program's: the canvas takes the size of the first frame shown.
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', { alpha: false });
  var picture = null;
  var queue = [];
  var pointer = { x: 0, y: 0, fx: 0, fy: 0 };

  // The presented frames: counted, and the first few kept for a test to read back.
  var game = {
    frames: 0,
    presentTimes: [],
    keptFrames: [],
    // The last messages the page sent the game, for a test to read.
    posted: [],
    keep: +(new URLSearchParams(location.search).get('keep') || 0),
    started: false,
    ended: false,
    runs: 1,
    exitCode: null,
    runtimeReady: null,
    score: null,
    report: null,
  };
  window.tevrolinGame = game;
  // What the page's screens (tevrolin_ui.js) call, and how they hear of the game's end
  // (controls.onEnded).
  var controls = { toggledAt: -Infinity };

  // The same virtual-key codes as the desktop program: letters and digits are their capital
  // ASCII codes.
  var NAMED_KEYS = {
    Escape: 0x1b, Enter: 0x0d, NumpadEnter: 0x0d, Space: 0x20, Tab: 0x09, Backspace: 0x08,
    ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28,
    ShiftLeft: 0x10, ShiftRight: 0x10, ControlLeft: 0x11, ControlRight: 0x11,
    AltLeft: 0x12, AltRight: 0x12,
  };

  function virtualKey(code) {
    var m = /^Key([A-Z])$/.exec(code) || /^Digit([0-9])$/.exec(code);
    if (m) {
      return m[1].charCodeAt(0);
    }
    m = /^F([0-9]+)$/.exec(code);
    if (m && +m[1] >= 1 && +m[1] <= 12) {
      return 0x70 + (+m[1] - 1);
    }
    return NAMED_KEYS[code] || 0;
  }

  function post(message, wParam, lParam) {
    var msg = [message, wParam >>> 0, lParam | 0];
    queue.push(msg);
    game.posted.push(msg);
    if (game.posted.length > 64) {
      game.posted.shift();
    }
  }

  function position() {
    return ((pointer.y << 16) | (pointer.x & 0xffff)) | 0;
  }

  // The clock stands still until the player starts the game and while the page is hidden or
  // frozen, so the time nobody plays counts neither for the enemies' spawn timer nor in the
  // report's running time.
  var awaySince = performance.now();
  var awayTotal = 0;
  function leave() {
    if (awaySince === null) {
      awaySince = performance.now();
    }
  }
  function comeBack() {
    if (awaySince !== null && !document.hidden && game.started) {
      awayTotal += performance.now() - awaySince;
      awaySince = null;
    }
  }
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) {
      leave();
    } else {
      comeBack();
    }
  });
  document.addEventListener('freeze', leave);
  document.addEventListener('resume', comeBack);
  function now() {
    var t = performance.now();
    return t - awayTotal - (awaySince === null ? 0 : t - awaySince);
  }
  game.clock = now;

  function isFullScreen() {
    return document.fullscreenElement != null;
  }
  function toggleFullScreen() {
    controls.toggledAt = performance.now();
    if (isFullScreen()) {
      document.exitFullscreen().catch(function () {});
    } else if (document.documentElement.requestFullscreen) {
      // In full screen the keyboard lock lets Esc reach the game; a held Esc still leaves.
      document.documentElement.requestFullscreen().then(function () {
        if (navigator.keyboard && navigator.keyboard.lock) {
          return navigator.keyboard.lock(['Escape']);
        }
      }).catch(function () {});
    }
  }
  document.getElementById('fullscreen').addEventListener('click', function (event) {
    event.currentTarget.blur();
    toggleFullScreen();
  });

  function onKey(event) {
    var down = event.type === 'keydown';
    var vk = virtualKey(event.code);
    var alt = event.altKey || vk === 0x12;
    if (down && alt && vk === 0x0d && !event.repeat) {
      toggleFullScreen();
    }
    if (vk === 0 || game.ended || !game.started) {
      return;
    }
    // Function keys keep their meaning to the browser (reload, full screen, tools).
    if (vk < 0x70 || vk > 0x7b) {
      event.preventDefault();
    }
    // Held keys repeat as further key-downs, as the browser repeats them.
    post(down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP), vk, 0);
    if (down) {
      held[vk] = alt;
    } else {
      delete held[vk];
    }
  }
  window.addEventListener('keydown', onKey);
  window.addEventListener('keyup', onKey);

  // A page that loses the keyboard never hears of the keys let go meanwhile: they are let
  // go when it loses it, as the desktop program's keys are, so no key stays held.
  var held = {};
  function releaseHeldKeys() {
    Object.keys(held).forEach(function (vk) {
      post(held[vk] ? WM_SYSKEYUP : WM_KEYUP, +vk, 0);
    });
    held = {};
  }
  window.addEventListener('blur', releaseHeldKeys);
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) {
      releaseHeldKeys();
    }
  });

  function clamp(v, low, high) {
    return v < low ? low : v > high ? high : v;
  }

  // Under pointer lock the pointer stays put and only its movement is reported, in game
  // pixels; otherwise the program says which game pixel its place over the canvas shows.
  function movePointer(event) {
    var box = canvas.getBoundingClientRect();
    if (box.width <= 0 || box.height <= 0) {
      return;
    }
    var width = canvas.width;
    var height = canvas.height;
    if (document.pointerLockElement === canvas) {
      pointer.fx = clamp(pointer.fx + event.movementX * width / box.width, 0, width - 1);
      pointer.fy = clamp(pointer.fy + event.movementY * height / box.height, 0, height - 1);
      pointer.x = Math.floor(pointer.fx);
      pointer.y = Math.floor(pointer.fy);
      return;
    }
    var at = Module._tevrolin_web_game_point(Math.floor(event.clientX - box.left),
      Math.floor(event.clientY - box.top), Math.round(box.width), Math.round(box.height));
    pointer.x = pointer.fx = at & 0xffff;
    pointer.y = pointer.fy = at >>> 16;
  }
  // The mouse events a browser makes up after a touch are not the mouse: touch has its own
  // handling in the page's screens.
  var touchedAt = -Infinity;
  function fromTouch(event) {
    return (event.sourceCapabilities && event.sourceCapabilities.firesTouchEvents) ||
      performance.now() - touchedAt < 1000;
  }
  window.addEventListener('pointerdown', function (event) {
    if (event.pointerType !== 'mouse') {
      touchedAt = performance.now();
    }
  }, true);

  function lockPointer() {
    if (document.pointerLockElement === canvas || !canvas.requestPointerLock) {
      return;
    }
    var lock = canvas.requestPointerLock();
    if (lock && lock.catch) {
      lock.catch(function () {});
    }
  }

  document.addEventListener('mousemove', function (event) {
    if ((event.target !== canvas && document.pointerLockElement !== canvas) || fromTouch(event)) {
      return;
    }
    movePointer(event);
    post(WM_MOUSEMOVE, 0, position());
  });
  canvas.addEventListener('mousedown', function (event) {
    event.preventDefault();
    if (game.ended || !game.started || fromTouch(event)) {
      return;
    }
    lockPointer();
    if (document.pointerLockElement !== canvas) {
      movePointer(event);
    }
    if (event.button === 0) {
      post(WM_LBUTTONDOWN, 0, position());
    } else if (event.button === 2) {
      post(WM_RBUTTONDOWN, 0, position());
    }
  });
  document.addEventListener('mouseup', function (event) {
    if ((event.target !== canvas && document.pointerLockElement !== canvas) || fromTouch(event) ||
        !game.started) {
      return;
    }
    if (event.button === 0) {
      post(WM_LBUTTONUP, 0, position());
    } else if (event.button === 2) {
      post(WM_RBUTTONUP, 0, position());
    }
  });
  canvas.addEventListener('contextmenu', function (event) {
    event.preventDefault();
  });
  window.addEventListener('pagehide', function () {
    post(WM_CLOSE, 0, 0);
  });


  // The program converts each frame through the palette into RGBA pixels in its own memory;
  // the page puts the rows that changed on the canvas straight from there. The view is made
  // anew when the program's memory has grown, which replaces its buffer.
  function show(heap, rgba, width, height, first, end) {
    if (picture === null || picture.width !== width || picture.height !== height ||
        picture.data.buffer !== heap.buffer || picture.data.byteOffset !== rgba) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      picture = new ImageData(new Uint8ClampedArray(heap.buffer, rgba, width * height * 4),
        width, height);
    }
    if (end > first) {
      context.putImageData(picture, 0, 0, 0, first, width, end - first);
    }
    game.frames += 1;
    game.presentTimes.push(performance.now());
    if (game.presentTimes.length > 2000) {
      game.presentTimes.splice(0, 1000);
    }
    if (game.keptFrames.length < game.keep) {
      game.keptFrames.push(context.getImageData(0, 0, width, height).data);
    }
  }

  function readReport() {
    try {
      return Module.FS.readFile(REPORT_PATH);
    } catch (e) {
      return null;
    }
  }

  var newRun = null;

  function gameEnded(exitCode) {
    game.ended = true;
    game.exitCode = exitCode;
    game.score = Module._tevrolin_web_final_score();
    game.report = readReport();
    game.endedAt = now();
    if (document.pointerLockElement) {
      document.exitPointerLock();
    }
    if (isFullScreen()) {
      document.exitFullscreen().catch(function () {});
    }
    releaseHeldKeys();
    if (controls.onEnded) {
      controls.onEnded({ exitCode: exitCode, score: game.score, seconds: (game.endedAt -
        game.startedAt) / 1000, report: game.report });
    }
  }

  // Before the start only the first frame is drawn: the game then waits for the next
  // animation frame until the player starts it. The page's screens hear when the first frame
  // has been given to the canvas (controls.onFirstFrame).
  var waitingFrame = null;
  var firstFrameTold = false;
  function nextAnimationFrame(wakeUp) {
    if (!firstFrameTold && game.frames >= 1) {
      firstFrameTold = true;
      if (controls.onFirstFrame) {
        controls.onFirstFrame();
      }
    }
    if (!game.started && game.frames >= 1) {
      waitingFrame = wakeUp;
      return;
    }
    requestAnimationFrame(function (time) {
      wakeUp(time);
    });
  }

  function start() {
    if (game.started) {
      return;
    }
    game.started = true;
    comeBack();
    game.startedAt = now();
    if (waitingFrame) {
      nextAnimationFrame(waitingFrame);
      waitingFrame = null;
    }
  }

  function playAgain() {
    if (!game.ended || !newRun) {
      return;
    }
    queue.length = 0;
    game.ended = false;
    game.runs += 1;
    game.startedAt = now();
    var wakeUp = newRun;
    newRun = null;
    wakeUp(1);
  }

  // The touch controls' keys, held like the keyboard's, and their taps: the cross-hair moves
  // to the finger and the button goes down there; it comes up where the finger leaves.
  function touchKey(vk, down) {
    if (!game.started || game.ended) {
      return;
    }
    post(down ? WM_KEYDOWN : WM_KEYUP, vk, 0);
    if (down) {
      held[vk] = false;
    } else {
      delete held[vk];
    }
  }
  function touchPointer(event, phase) {
    if (!game.started || game.ended) {
      return;
    }
    movePointer(event);
    post(WM_MOUSEMOVE, 0, position());
    if (phase === 'down') {
      post(WM_LBUTTONDOWN, 0, position());
    } else if (phase === 'up') {
      post(WM_LBUTTONUP, 0, position());
    }
  }

  // The page's icon from the program's icon (BGRA rows): made into a PNG after the next paint,
  // so that encoding it does not hold back the first frame; the last icon set is the one kept.
  var pendingIcon = null;
  function applyIcon() {
    var bgra = pendingIcon.bgra;
    var icon = document.createElement('canvas');
    icon.width = pendingIcon.width;
    icon.height = pendingIcon.height;
    pendingIcon = null;
    var c = icon.getContext('2d');
    var image = c.createImageData(icon.width, icon.height);
    for (var i = 0; i < bgra.length; i += 4) {
      image.data[i] = bgra[i + 2];
      image.data[i + 1] = bgra[i + 1];
      image.data[i + 2] = bgra[i];
      image.data[i + 3] = bgra[i + 3];
    }
    c.putImageData(image, 0, 0);
    var link = document.querySelector('link[rel="icon"]') || document.createElement('link');
    link.rel = 'icon';
    link.href = icon.toDataURL('image/png');
    document.head.appendChild(link);
  }
  function setIcon(bgra, width, height) {
    if (pendingIcon === null) {
      requestAnimationFrame(function () {
        setTimeout(applyIcon, 0);
      });
    }
    pendingIcon = { bgra: bgra, width: width, height: height };
  }

  controls.canvas = canvas;
  controls.start = start;
  controls.playAgain = playAgain;
  controls.toggleFullScreen = toggleFullScreen;
  controls.isFullScreen = isFullScreen;
  controls.key = touchKey;
  controls.pointer = touchPointer;
  window.tevrolinControls = controls;

  // A program that fails before its first frame (its file not fetched, not compiled) throws or
  // rejects outside the runtime's own abort.
  function failedBeforeFirstFrame() {
    if (game.frames === 0 && controls.onFailed) {
      controls.onFailed();
    }
  }
  window.addEventListener('error', failedBeforeFirstFrame);
  window.addEventListener('unhandledrejection', failedBeforeFirstFrame);

  window.Module = {
    noInitialRun: false,
    // Both programs read one data file, tevrolin.data.
    locateFile: function (name, prefix) {
      return prefix + (/\.data$/.test(name) ? 'tevrolin.data' : name);
    },
    // The program the page's first script began to compile as it arrived.
    instantiateWasm: function (imports, receiveInstance) {
      window.tevrolinCompiled.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) {
          receiveInstance(instance, module);
        });
      }).catch(function (reason) {
        console.warn('tevrolin: the program could not be started: ' + reason);
        failedBeforeFirstFrame();
      });
      return {};
    },
    // When the program was ready to start (compiled, its data in place), for scripts/measure.
    onRuntimeInitialized: function () { game.runtimeReady = performance.now(); },
    onAbort: function () {
      if (controls.onFailed) {
        controls.onFailed();
      }
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    tevrolinPage: {
      nextMessage: function () { return queue.length ? queue.shift() : null; },
      now: now,
      nextAnimationFrame: nextAnimationFrame,
      show: show,
      setIcon: setIcon,
      showPointer: function (show) { canvas.classList.toggle('pointer-hidden', !show); },
      gameEnded: gameEnded,
      waitForNewRun: function (wakeUp) { newRun = wakeUp; },
    },
  };
})();
