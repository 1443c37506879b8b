// Plays the browser build in headless Chromium over the DevTools protocol and compares the
// page with the headless backend's run (reference_frames). On the desktop: the start screen
// that holds the game until the first click, the first frames pixel for pixel, the
// cross-hair where the pointer went, the figure moved by D, three clicks that shoot the first
// enemy down, 60 frames a second over 10 seconds, Esc, the end screen with the score and the
// report, and play again. On a phone held upright and sideways: the pad, taps, the end button,
// and no pointer lock. A program held back or failing: the start screen comes up without it.
// A browser without WebAssembly SIMD: the plain program, which plays alike.
//     node browser_test.js URL REFERENCE.json CHROMIUM
'use strict';

const fs = require('fs');
const path = require('path');
const { startChromium, connect } = require('./chromium.js');
const {
  sleep, waitFor, canvasBox, toPage, elementCentre, readBox, differingPixels, livesAsAtStart,
  scoreShown, figureAtRest, findEnemy, shootFirstEnemy, startScreenState, endScreenState,
} = require('./page_checks.js');

const [url, referencePath, chromium] = process.argv.slice(2);
const reference = JSON.parse(fs.readFileSync(referencePath, 'utf8'));
const W = reference.width;
const H = reference.height;
const failures = [];

let frameOf = async () => '';
async function check(ok, what) {
  console.log((ok ? 'ok    ' : 'FAIL  ') + what + (await frameOf()));
  if (!ok) {
    failures.push(what);
  }
}

// Requests the test holds back (Fetch.enable) go to this, while it is set.
let onRequestPaused = null;

// What the page says of itself: its exceptions and console lines go to the test's output.
function onPageEvent(method, params) {
  if (method === 'Fetch.requestPaused' && onRequestPaused) {
    onRequestPaused(params);
  } else if (method === 'Runtime.exceptionThrown') {
    console.log('page exception: ' + JSON.stringify(params.exceptionDetails.exception &&
      params.exceptionDetails.exception.description));
  } else if (method === 'Runtime.consoleAPICalled') {
    console.log('page: ' + params.args.map((a) => a.value).join(' '));
  }
}

async function mouse(tools, box, type, x, y) {
  const at = toPage(box, x, y);
  await tools.send('Input.dispatchMouseEvent', { type, x: at.x, y: at.y, button: 'left',
    buttons: type === 'mousePressed' ? 1 : 0, clickCount: type === 'mouseMoved' ? 0 : 1 });
}
async function key(tools, type, code, vk, text, autoRepeat = false) {
  await tools.send('Input.dispatchKeyEvent', { type, code, key: text, autoRepeat,
    windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk });
}

function cp949Lines(bytes) {
  const lines = [];
  let start = 0;
  for (let i = 0; i + 1 < bytes.length; ++i) {
    if (bytes[i] === 0x0d && bytes[i + 1] === 0x0a) {
      lines.push(bytes.subarray(start, i));
      start = i + 2;
      i += 1;
    }
  }
  lines.push(bytes.subarray(start));
  return lines;
}
// A report line with its figures (runs of digits, with a decimal point) taken out.
function withoutFigures(line) {
  return Buffer.from(line).toString('latin1').replace(/[0-9]+(\.[0-9]+)?/g, '#');
}

// Where the screenshots of each screen go for a person to look at; none when it is not set.
const shots = process.env.TEVROLIN_WEB_SHOTS || '';
async function screenshot(tools, name) {
  if (!shots) {
    return;
  }
  fs.mkdirSync(shots, { recursive: true });
  const png = await tools.send('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(path.join(shots, name + '.png'), Buffer.from(png.data, 'base64'));
}

// How long the page is left alone after it loads: the game must not start meanwhile.
const IDLE_MS = +(process.env.TEVROLIN_WEB_IDLE_MS || 30000);

// Loaded and left alone, the page shows its start screen over the first frame and the game
// stands still: one frame drawn, its clock still, all 20 lives.
async function leftAlone(tools, name) {
  // The start screen comes up once the first frame is on the canvas.
  await waitFor('the first frame and the start screen', () => tools.evaluate(
    'window.tevrolinGame && window.tevrolinGame.keptFrames.length >= 1 && ' +
    '!document.getElementById("start").hidden'));
  const before = await startScreenState(tools);
  await sleep(IDLE_MS);
  const after = await startScreenState(tools);
  const lives = await livesAsAtStart(tools);
  await check(before.shown && after.shown && !after.started && after.frames === 1 &&
    after.clock === before.clock && lives, `${name}: ${IDLE_MS / 1000} s after loading, the ` +
    `start screen waits over the first frame (${after.frames} frame, the clock moved ` +
    `${after.clock - before.clock} ms, ${lives ? '20 lives' : 'lives lost'})`);
  await screenshot(tools, name + '-start');
}

// Of the two programs the page fetched the script and the wasm of the one named, and nothing
// of the other.
async function programFetched(tools, program, name) {
  const fetched = await tools.evaluate(`performance.getEntriesByType('resource')
    .map((e) => new URL(e.name).pathname.split('/').pop())
    .filter((n) => /^tevrolin(-plain)?\\.(js|wasm)$/.test(n)).sort()`);
  await check(JSON.stringify(fetched) === JSON.stringify([program + '.js', program + '.wasm']),
    `${name}the page fetches ${program} and not the other program (${fetched.join(', ')})`);
}

// The first frames, before any input, were kept by the page: they are the headless backend's.
async function firstFramesChecks(tools, name) {
  for (let i = 0; i < reference.first.length; ++i) {
    const frame = await tools.evaluate(`(() => { const d = window.tevrolinGame.keptFrames[${i}];
      let s = ''; for (let k = 0; k < d.length; k += 8192)
        s += String.fromCharCode.apply(null, d.subarray(k, k + 8192)); return btoa(s); })()`);
    const n = differingPixels(frame, reference.first[i]);
    await check(n === 0, `${name}frame ${i} equals the headless frame (${n} pixels differ)`);
  }
}

// The pointer moved over the canvas shows the cross-hair there.
async function crossHairChecks(tools, box, name) {
  const [cx, cy] = reference.crossAt;
  await mouse(tools, box, 'mouseMoved', cx, cy);
  const crossSeen = await waitFor('the cross-hair', async () => {
    const n = differingPixels(await readBox(tools, reference.cross), reference.cross.crops[0]);
    return n === 0 ? 'yes' : null;
  }, 10000).catch(() => null);
  await check(crossSeen === 'yes', `${name}the cross-hair shows at (${cx}, ${cy})`);
}

// Past the service worker, which may hold the page's files from the cases before.
async function bypassServiceWorker(tools, bypass) {
  await tools.send('Network.enable');
  await tools.send('Network.setBypassServiceWorker', { bypass });
}

async function desktop(tools) {
  // One CSS pixel per picture pixel, so that an aimed pointer lands on its pixel exactly.
  await tools.send('Emulation.setDeviceMetricsOverride',
    { width: W, height: H, deviceScaleFactor: 1, mobile: false });
  await tools.send('Page.navigate', { url: url + '?keep=' + reference.first.length });
  frameOf = async () => ` [frame ${await tools.evaluate('window.tevrolinGame.frames')}]`;
  await leftAlone(tools, 'desktop');
  await programFetched(tools, 'tevrolin', '');
  const help = await tools.evaluate(`(() => { const k = document.getElementById('help-keys');
    return k.getBoundingClientRect().height > 0 ? k.textContent : ''; })()`);
  await check(/W A S D/.test(help) && /Click/.test(help) && /Esc/.test(help),
    'the start screen names W A S D, the click and Esc');

  // A click anywhere starts the game; the click itself is not a shot.
  const box = await canvasBox(tools);
  await mouse(tools, box, 'mousePressed', 10, 10);
  await mouse(tools, box, 'mouseReleased', 10, 10);
  await waitFor('the game to start', () => tools.evaluate('window.tevrolinGame.started'), 10000);
  const startClock = await tools.evaluate('window.tevrolinGame.clock()');
  const startWall = Date.now();
  await waitFor('the first frames', () => tools.evaluate(
    `window.tevrolinGame.keptFrames.length >= ${reference.first.length}`));

  const icon = await tools.evaluate(`(() => { const l = document.querySelector('link[rel="icon"]');
    return l ? l.href.slice(0, 22) : ''; })()`);
  await check(icon === 'data:image/png;base64,', 'the game\'s icon file is the page\'s icon');

  // D held moves the figure right: its cut-out matches one of the reference's steps.
  await key(tools, 'keyDown', 'KeyD', 68, 'd');
  await sleep(250);
  await key(tools, 'rawKeyDown', 'KeyD', 68, 'd', true);
  await sleep(100);
  await key(tools, 'keyUp', 'KeyD', 68, 'd');
  const steps = await waitFor('the figure to stop', async () => {
    const a = await readBox(tools, reference.figure);
    await sleep(50);
    const b = await readBox(tools, reference.figure);
    if (a !== b) {
      return null;
    }
    return { found: reference.figure.crops.findIndex((c) => differingPixels(a, c) === 0) };
  }, 20000);
  await check(steps.found > 0, `D held moved the figure right (${steps.found} steps of 2 pixels)`);
  // The pointer moved shows the cross-hair there.
  await crossHairChecks(tools, box, '');
  // Out of the way of the search for enemies, which looks left of the figure.
  await mouse(tools, box, 'mouseMoved', W - 20, 100);
  await sleep(100);

  // Keys arrive with the desktop program's virtual-key codes, Alt combinations as system
  // keys; on a page of another shape the pointer still lands on its pixel of the picture.
  await tools.evaluate('window.tevrolinGame.posted.length = 0');
  const keys = [['KeyW', 87, 'w'], ['Digit1', 49, '1'], ['ArrowLeft', 37, 'ArrowLeft'],
    ['Space', 32, ' '], ['ShiftLeft', 16, 'Shift']];
  const wanted = [];
  for (const [code, vk, text] of keys) {
    await key(tools, 'rawKeyDown', code, vk, text);
    await key(tools, 'keyUp', code, vk, text);
    wanted.push([0x100, vk, 0], [0x101, vk, 0]);
  }
  await tools.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', code: 'AltLeft', key: 'Alt',
    windowsVirtualKeyCode: 18, modifiers: 1 });
  await tools.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', code: 'Enter', key: 'Enter',
    windowsVirtualKeyCode: 13, modifiers: 1 });
  await tools.send('Input.dispatchKeyEvent', { type: 'keyUp', code: 'Enter', key: 'Enter',
    windowsVirtualKeyCode: 13, modifiers: 1 });
  await tools.send('Input.dispatchKeyEvent', { type: 'keyUp', code: 'AltLeft', key: 'Alt',
    windowsVirtualKeyCode: 18 });
  wanted.push([0x104, 18, 0], [0x104, 13, 0], [0x105, 13, 0], [0x105, 18, 0]);
  await tools.evaluate('document.fullscreenElement && document.exitFullscreen()');
  await tools.send('Emulation.setDeviceMetricsOverride',
    { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
  await waitFor('the canvas scaled', async () => (await canvasBox(tools)).h === 720, 10000);
  const wide = await canvasBox(tools);
  await mouse(tools, wide, 'mouseMoved', 300, 200);
  wanted.push([0x200, 0, (200 << 16) | 300]);
  await tools.send('Emulation.setDeviceMetricsOverride',
    { width: W, height: H, deviceScaleFactor: 1, mobile: false });
  await waitFor('the canvas back', async () => (await canvasBox(tools)).h === H, 10000);
  const posted = await tools.evaluate('window.tevrolinGame.posted.slice()');
  await check(JSON.stringify(posted) === JSON.stringify(wanted) && wide.w === 960 &&
    wide.left === 160, `keys and a scaled pointer arrive as the desktop's messages` +
    (JSON.stringify(posted) === JSON.stringify(wanted) ? '' : `: ${JSON.stringify(posted)}`));
  await mouse(tools, box, 'mouseMoved', W - 20, 100);
  await sleep(100);

  // Three clicks on the first enemy, aimed at its body from its right edge on screen.
  const mouseDriver = {
    evaluate: (e) => tools.evaluate(e),
    fire: async (x, y) => {
      await mouse(tools, box, 'mouseMoved', x, y);
      await mouse(tools, box, 'mousePressed', x, y);
      await mouse(tools, box, 'mouseReleased', x, y);
    },
  };
  const shot = await shootFirstEnemy(mouseDriver, reference);
  console.log(`first enemy on screen at columns ${shot.enemy.left}-${shot.enemy.right}, rows ` +
    `${shot.enemy.top}-${shot.enemy.bottom}`);
  await check(shot.scored && shot.shots === 3, `three clicks on the first enemy show SCORE :100 ` +
    `(${shot.scored ? 'after ' + shot.shots + ' clicks' : 'not after ' + shot.shots + ' clicks'})`);
  if (shot.shots !== 3) {
    const ups = await tools.evaluate(`window.tevrolinGame.posted.filter((m) => m[0] >= 0x200)
      .map((m) => [m[0].toString(16), m[2] & 0xffff, m[2] >> 16])`);
    console.log(`aimed at ${shot.aims.join(', ')}; the game got clicks at ${JSON.stringify(ups)}`);
  }
  const held = await tools.evaluate(`document.pointerLockElement === document.getElementById('screen') &&
    document.getElementById('screen').classList.contains('pointer-hidden')`);
  await check(held, 'after a click the pointer is held by the canvas and hidden over it');
  await screenshot(tools, 'desktop-play');

  await firstFramesChecks(tools, '');

  // Ten seconds of play left alone: 60 frames a second, counted from the page's presents.
  // A slow stretch, which a loaded machine can cause, is measured once more; a fast one,
  // which load cannot cause, never is.
  await mouse(tools, box, 'mouseMoved', W - 20, 100);
  let rate = 0;
  for (let attempt = 0; attempt < 2; ++attempt) {
    const quietFrom = await tools.evaluate('performance.now()');
    await waitFor('ten seconds of play', async () =>
      (await tools.evaluate('performance.now()')) > quietFrom + 10100, 120000, 200);
    rate = await tools.evaluate(`(() => {
      const t = window.tevrolinGame.presentTimes;
      const from = t.findIndex((x) => x >= ${quietFrom});
      const to = t.findIndex((x) => x >= t[from] + 10000);
      return (to - from) * 1000 / (t[to] - t[from]); })()`);
    if (rate >= 59) {
      break;
    }
    console.log(`frame rate over 10 seconds ${rate.toFixed(2)} per second: measuring again`);
  }
  await check(Math.abs(rate - 60) <= 1, `frame rate over 10 seconds ${rate.toFixed(2)} per second`);

  await hiddenPagePauses(tools);

  // Under pointer lock the browser keeps the first Esc to free the pointer, and the page
  // says so; the game ends just after a whole second of its clock, as its report counts
  // whole seconds.
  const locked = () => tools.evaluate('document.pointerLockElement !== null');
  // The page in front again has lost the held pointer: a click takes it again.
  await mouse(tools, box, 'mouseMoved', W - 20, 100);
  await mouse(tools, box, 'mousePressed', W - 20, 100);
  await mouse(tools, box, 'mouseReleased', W - 20, 100);
  await waitFor('the pointer held again', locked, 5000).catch(() => null);
  let presses = 0;
  let hinted = true;
  if (await locked()) {
    await key(tools, 'rawKeyDown', 'Escape', 27, 'Escape');
    await key(tools, 'keyUp', 'Escape', 27, 'Escape');
    presses += 1;
    await waitFor('the pointer to be freed', async () => !(await locked()), 10000);
    hinted = await tools.evaluate(`!document.getElementById('hint').hidden &&
      /Esc again/.test(document.getElementById('hint').textContent)`);
    await screenshot(tools, 'desktop-esc-hint');
  }
  await waitFor('16 seconds of the game clock', async () =>
    (await tools.evaluate('window.tevrolinGame.clock()')) > startClock + 16050, 120000, 5);
  await key(tools, 'rawKeyDown', 'Escape', 27, 'Escape');
  await key(tools, 'keyUp', 'Escape', 27, 'Escape');
  presses += 1;
  await waitFor('the end screen', async () => (await endScreenState(tools)).shown, 20000);
  const endWall = Date.now();
  await check(hinted, `Esc ends the game (${presses} press${presses > 1 ?
    'es: the first freed the locked pointer and the page said "press Esc again"' : ''})`);
  const lastScore = await scoreShown(tools, reference);
  const end = await endScreenState(tools);
  const reportSeconds = +(/진행시간 ([0-9]+)초/.exec(end.report) || [0, -1])[1];
  await check(end.score === '100' && lastScore === 1 && !end.reportShown &&
    end.time === `${Math.floor(reportSeconds / 60)}:${String(reportSeconds % 60).padStart(2, '0')}`,
    `the end screen shows the score the last frame drew (${end.score}, the frame ` +
    `${['SCORE :0', 'SCORE :100'][lastScore] || 'neither'}) and the run's time (${end.time})`);
  await screenshot(tools, 'desktop-end');
  await reportChecks(tools, (endWall - startWall) / 1000);
  await clickOn(tools, 'report-button');
  await waitFor('the report', async () => (await endScreenState(tools)).reportShown, 5000);
  await screenshot(tools, 'desktop-report');

  // Play again: a new run in the same page, from 20 lives and no score, that plays.
  const framesBefore = await tools.evaluate('window.tevrolinGame.frames');
  await clickOn(tools, 'play-again');
  await waitFor('the new run', () => tools.evaluate(`window.tevrolinGame.runs === 2 &&
    !window.tevrolinGame.ended && window.tevrolinGame.frames > ${framesBefore + 30}`), 20000);
  const again = { lives: await livesAsAtStart(tools), score: await scoreShown(tools, reference) };
  await key(tools, 'keyDown', 'KeyA', 65, 'a');
  await sleep(300);
  await key(tools, 'keyUp', 'KeyA', 65, 'a');
  const moved = await figureAtRest(mouseDriver, reference);
  await check(again.lives && again.score === 0 && moved.dx < 0 && moved.dy === 0,
    `play again starts a new run with 20 lives and SCORE :0 (${again.lives ? '20 lives' :
      'lives lost'}, ${['SCORE :0', 'SCORE :100'][again.score] || 'another score'}), and A ` +
    `moves its figure (by ${moved.dx}, ${moved.dy})`);
  await screenshot(tools, 'desktop-again');

  // In full screen, where the page asks to keep Esc, with the pointer not held: one Esc ends
  // the run, and the page leaves full screen.
  await tools.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', code: 'AltLeft', key: 'Alt',
    windowsVirtualKeyCode: 18, modifiers: 1 });
  await tools.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', code: 'Enter', key: 'Enter',
    windowsVirtualKeyCode: 13, modifiers: 1 });
  await tools.send('Input.dispatchKeyEvent', { type: 'keyUp', code: 'Enter', key: 'Enter',
    windowsVirtualKeyCode: 13, modifiers: 1 });
  await tools.send('Input.dispatchKeyEvent', { type: 'keyUp', code: 'AltLeft', key: 'Alt',
    windowsVirtualKeyCode: 18 });
  const full = await waitFor('full screen', () => tools.evaluate(
    'document.fullscreenElement !== null'), 5000).catch(() => false);
  const heldNow = await locked();
  await key(tools, 'rawKeyDown', 'Escape', 27, 'Escape');
  await key(tools, 'keyUp', 'Escape', 27, 'Escape');
  const oneEsc = await waitFor('the second end screen', async () =>
    (await endScreenState(tools)).shown, 5000).then(() => true).catch(() => false);
  if (!oneEsc) {
    await key(tools, 'rawKeyDown', 'Escape', 27, 'Escape');
    await key(tools, 'keyUp', 'Escape', 27, 'Escape');
    await waitFor('the second end screen', async () => (await endScreenState(tools)).shown, 20000);
  }
  const left = await waitFor('full screen left', () => tools.evaluate(
    'document.fullscreenElement === null'), 5000).catch(() => false);
  await check(full && !heldNow && oneEsc && left, `in full screen with the pointer free one Esc ` +
    `ends the game (${full ? 'full screen' : 'not in full screen'}, ${oneEsc ? 'one Esc' :
      'two Esc'}) and the page leaves full screen`);
  const second = await endScreenState(tools);
  await check(second.score === '0' && second.runs === 2 && /정상 종료/.test(second.report),
    `the second run ends with its own score (${second.score}) and report`);
}

// A hidden page (another tab in front) stops: no frames, its clock stands still, and back in
// front it goes on at 60 frames a second, with no burst to catch up.
async function hiddenPagePauses(tools) {
  const me = (await tools.send('Target.getTargets')).targetInfos.find((t) => t.type === 'page');
  const away = (await tools.evaluate(`[performance.now(), window.tevrolinGame.clock(),
    window.tevrolinGame.frames]`));
  // W is held as the page goes: it must be let go then, not stay down till it comes back.
  await tools.evaluate('window.tevrolinGame.posted.length = 0');
  await key(tools, 'rawKeyDown', 'KeyW', 87, 'w');
  const other = await tools.send('Target.createTarget', { url: 'about:blank' });
  await waitFor('the page to be hidden', () => tools.evaluate('document.hidden'), 10000);
  const hiddenFrames = await tools.evaluate('window.tevrolinGame.frames');
  await sleep(3000);
  const stillHidden = await tools.evaluate('[document.hidden, window.tevrolinGame.frames]');
  await tools.send('Target.activateTarget', { targetId: me.targetId });
  await tools.send('Target.closeTarget', { targetId: other.targetId });
  await waitFor('the page in front again', async () => !(await tools.evaluate('document.hidden')),
    10000);
  const back = await tools.evaluate('[performance.now(), window.tevrolinGame.frames]');
  await sleep(1000);
  const after = await tools.evaluate(`[performance.now(), window.tevrolinGame.clock(),
    window.tevrolinGame.frames]`);
  const awayMs = back[0] - away[0];
  const clockMs = after[1] - away[1];
  const wallMs = after[0] - away[0];
  const burst = (after[2] - back[1]) * 1000 / (after[0] - back[0]);
  const letGo = await tools.evaluate('JSON.stringify(window.tevrolinGame.posted.slice(0, 2))');
  await key(tools, 'keyUp', 'KeyW', 87, 'w');
  await check(letGo === '[[256,87,0],[257,87,0]]', `a key held as the page is hidden is let go ` +
    `then (${letGo})`);
  // The page was seen hidden over at least the 3 s sleep and at most the whole time away;
  // how long the switches themselves take depends on the machine's load, so it is no bound.
  await check(stillHidden[0] && stillHidden[1] - hiddenFrames <= 1 &&
    clockMs < wallMs - 2900 && clockMs > wallMs - awayMs - 100 && burst < 62,
  `a hidden page pauses: ${stillHidden[1] - hiddenFrames} frames in 3 s hidden, its clock ` +
    `${Math.round(clockMs)} ms over ${Math.round(wallMs)} ms, ${burst.toFixed(1)} frames a ` +
    `second after it`);
}

// A click with the mouse in the middle of an element of the page.
async function clickOn(tools, id) {
  const c = await elementCentre(tools, id);
  for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
    await tools.send('Input.dispatchMouseEvent', { type, x: c.x, y: c.y, button: 'left',
      buttons: type === 'mousePressed' ? 1 : 0, clickCount: type === 'mouseMoved' ? 0 : 1 });
  }
}

// The report the game left: every line of the headless run's, decoded on the page, with the
// running time counted from the click that started the game, and offered for download.
async function reportChecks(tools, secondsSinceClick) {
  const shown = await tools.evaluate(`document.getElementById('report-text').textContent`);
  const bytes = Buffer.from(await tools.evaluate(`(() => { const d = window.tevrolinGame.report;
    let s = ''; for (let i = 0; i < d.length; ++i) s += String.fromCharCode(d[i]);
    return btoa(s); })()`), 'base64');
  const expected = Buffer.from(reference.report, 'base64');
  const got = cp949Lines(bytes).map(withoutFigures);
  const want = cp949Lines(expected).map(withoutFigures);
  await check(got.length === want.length && got.every((l, i) => l === want[i]),
    `the report has every line of the headless run, byte for byte but the figures ` +
    `(${got.length} lines, ${want.length} expected)`);
  if (got.length !== want.length || got.some((l, i) => l !== want[i])) {
    console.log('page report:\n' + new TextDecoder('euc-kr').decode(bytes));
    console.log('headless report:\n' + new TextDecoder('euc-kr').decode(expected));
  }
  await check(shown === new TextDecoder('euc-kr').decode(bytes) && shown.includes('정상 종료'),
    'the page shows the report decoded from CP949');
  // The report's rate is its frames over its whole seconds: the page's frames over the
  // report's seconds, so the game's clock is the page's; the seconds before the first click
  // are not in it.
  const average = /평균 초당 프레임 ([0-9.]+)/.exec(shown);
  const seconds = /진행시간 ([0-9]+)초/.exec(shown);
  const frames = await tools.evaluate('window.tevrolinGame.frames');
  const expectedRate = seconds ? frames / +seconds[1] : NaN;
  const run = await tools.evaluate('[window.tevrolinGame.startedAt, window.tevrolinGame.endedAt]');
  const clockSeconds = (run[1] - run[0]) / 1000;
  await check(seconds && Math.abs(+seconds[1] - clockSeconds) < 1 &&
    +seconds[1] < secondsSinceClick + 1, `the report's running time (${seconds ? seconds[1] :
    '?'} s) is the game's clock from the first click to the end (${clockSeconds.toFixed(2)} s, ` +
    `${secondsSinceClick.toFixed(1)} s on the wall), without the ${IDLE_MS / 1000} s before it`);
  await check(average && Math.abs(+average[1] - expectedRate) <= 0.2,
    `the report's frame rate ${average ? average[1] : '(none)'} is the page's ${frames} ` +
    `frames over its ${seconds ? seconds[1] : '?'} seconds`);
  const link = await tools.evaluate(`(() => { const a = document.getElementById('report-download');
    return !a.hidden && a.download === '보고서.txt' && a.href.startsWith('blob:'); })()`);
  await check(link, 'the page offers the report for download');
}

async function touch(tools, type, x, y) {
  await tools.send('Input.dispatchTouchEvent', { type,
    touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
}
async function tap(tools, x, y) {
  await touch(tools, 'touchStart', x, y);
  await sleep(30);
  await touch(tools, 'touchEnd', x, y);
}
async function tapOn(tools, id) {
  const c = await elementCentre(tools, id);
  await tap(tools, c.x, c.y);
}

// A phone held either way: the pad moves the figure, taps shoot, the end button ends, and
// nothing asks for the pointer.
async function phone(tools, name, width, height) {
  await tools.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 3,
    mobile: true, screenOrientation: width < height ? { type: 'portraitPrimary', angle: 0 } :
      { type: 'landscapePrimary', angle: 90 } });
  await tools.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await tools.send('Page.navigate', { url: url + '?keep=' + reference.first.length });
  await leftAlone(tools, name);
  const help = await tools.evaluate(`(() => { const t = document.getElementById('help-touch');
    return t.getBoundingClientRect().height > 0 ? t.textContent : ''; })()`);
  await check(/pad/.test(help) && /Tap/.test(help) && /End/.test(help),
    `${name}: the start screen names the pad, the tap and the end button`);
  await tap(tools, 8, 8);
  await waitFor('the game to start', () => tools.evaluate('window.tevrolinGame.started'), 10000);
  await waitFor('the first frames', () => tools.evaluate(
    `window.tevrolinGame.keptFrames.length >= ${reference.first.length}`));

  // The picture on top and the pad below in portrait, the pad and the end button beside it
  // in landscape; all of it on the screen, nothing scrolls.
  const layout = await tools.evaluate(`(() => {
    const r = (id) => document.getElementById(id).getBoundingClientRect();
    const s = r('screen'), p = r('pad'), e = r('end-button');
    const inside = (b) => b.left >= 0 && b.top >= 0 && b.right <= innerWidth + 0.5 &&
      b.bottom <= innerHeight + 0.5 && b.width > 0;
    return { portrait: p.top >= s.bottom - 0.5 && e.top >= s.bottom - 0.5,
      landscape: p.right <= s.left + 0.5 && e.left >= s.right - 0.5,
      inside: inside(s) && inside(p) && inside(e), shape: Math.abs(s.width * 3 - s.height * 4) < 4,
      scrolled: scrollX !== 0 || scrollY !== 0 ||
        document.documentElement.scrollHeight > innerHeight + 1,
      screen: [Math.round(s.width), Math.round(s.height)] }; })()`);
  await check(layout.inside && layout.shape && !layout.scrolled &&
    (width < height ? layout.portrait : layout.landscape), `${name}: the picture ` +
    `(${layout.screen.join(' x ')}) ${width < height ? 'on top, the pad below' :
      'between the pad and the end button'}, all on the screen`);

  const driver = {
    evaluate: (e) => tools.evaluate(e),
    fire: async (x, y) => {
      const at = toPage(await canvasBox(tools), x, y);
      await tap(tools, at.x, at.y);
    },
  };
  const shot = await shootFirstEnemy(driver, reference);
  await check(shot.scored && shot.shots === 3, `${name}: three taps on the first enemy show ` +
    `SCORE :100 (${shot.scored ? 'after ' + shot.shots : 'not after ' + shot.shots} taps)`);
  if (shot.shots !== 3) {
    console.log(`aimed at ${shot.aims.join(', ')}`);
  }

  // Each key of the pad held for a moment moves the figure its way, A a little longer than
  // D, so that W and D together below bring it back near where it started: on the screen,
  // and right of the search for enemies.
  const moves = [['A', 330, -1, 0], ['D', 250, 1, 0], ['W', 200, 0, -1], ['S', 200, 0, 1]];
  const seen = [];
  let allMoved = true;
  for (const [letter, ms, sx, sy] of moves) {
    const before = await figureAtRest(driver, reference);
    const c = await tools.evaluate(`(() => { const b = document.querySelector(
      '.pad-key[data-key="${letter.charCodeAt(0)}"]').getBoundingClientRect();
      return { x: b.left + b.width / 2, y: b.top + b.height / 2 }; })()`);
    await touch(tools, 'touchStart', c.x, c.y);
    await sleep(ms);
    await touch(tools, 'touchEnd', c.x, c.y);
    const after = await figureAtRest(driver, reference);
    const dx = after.dx - before.dx;
    const dy = after.dy - before.dy;
    seen.push(`${letter} (${dx}, ${dy})`);
    allMoved = allMoved && Math.sign(dx) === sx && Math.sign(dy) === sy;
  }
  await check(allMoved, `${name}: the pad moves the figure: ${seen.join(', ')}`);

  // Two fingers hold two keys at once; a finger slid off its key lets it go at once.
  const keyAt = (letter) => tools.evaluate(`(() => { const b = document.querySelector(
    '.pad-key[data-key="${letter.charCodeAt(0)}"]').getBoundingClientRect();
    return { x: b.left + b.width / 2, y: b.top + b.height / 2 }; })()`);
  const [kw, kd] = [await keyAt('W'), await keyAt('D')];
  const before = await figureAtRest(driver, reference);
  await tools.evaluate('window.tevrolinGame.posted.length = 0');
  await tools.send('Input.dispatchTouchEvent', { type: 'touchStart',
    touchPoints: [{ x: kw.x, y: kw.y, id: 1 }, { x: kd.x, y: kd.y, id: 2 }] });
  await sleep(150);
  await tools.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const both = await figureAtRest(driver, reference);
  await tools.evaluate('window.tevrolinGame.posted.length = 0');
  await tools.send('Input.dispatchTouchEvent', { type: 'touchStart',
    touchPoints: [{ x: kw.x, y: kw.y, id: 1 }] });
  await sleep(50);
  const far = { x: width - 4, y: height - 4 };
  await tools.send('Input.dispatchTouchEvent', { type: 'touchMove',
    touchPoints: [{ x: far.x, y: far.y, id: 1 }] });
  await sleep(100);
  const slid = await tools.evaluate('JSON.stringify(window.tevrolinGame.posted)');
  await tools.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await check(both.dx > before.dx && both.dy < before.dy && slid === '[[256,87,0],[257,87,0]]',
    `${name}: W and D held together move the figure up and right (by ${both.dx - before.dx}, ` +
    `${both.dy - before.dy}); a finger slid off W lets it go (${slid})`);
  // A double tap on the picture fires twice and zooms nothing.
  const mid = toPage(await canvasBox(tools), 600, 440);
  await tap(tools, mid.x, mid.y);
  await sleep(60);
  await tap(tools, mid.x, mid.y);
  await sleep(400);
  const scale = await tools.evaluate('visualViewport.scale');
  await check(scale === 1, `${name}: a double tap does not zoom (scale ${scale})`);
  await screenshot(tools, name + '-play');


  await tapOn(tools, 'end-button');
  await waitFor('the end screen', async () => (await endScreenState(tools)).shown, 20000);
  const end = await endScreenState(tools);
  await screenshot(tools, name + '-end');
  await tapOn(tools, 'report-button');
  await waitFor('the report', async () => (await endScreenState(tools)).reportShown, 5000)
    .catch(() => null);
  const report = await endScreenState(tools);
  await screenshot(tools, name + '-report');
  const locks = await tools.evaluate('[window.pointerLockCalls, document.pointerLockElement]');
  await check(end.score === '100' && report.reportShown && /정상 종료/.test(report.report),
    `${name}: the end button ends the game; the end screen shows the score (${end.score}) ` +
    `and, one tap away, the report`);
  await check(locks[0] === 0 && locks[1] === null,
    `${name}: no pointer lock asked for (${locks[0]} requests)`);
  await tools.send('Emulation.setTouchEmulationEnabled', { enabled: false });
}

// A program slow to arrive or never arriving: the start screen comes up without it, and says
// so where the program failed, rather than leaving a black page.
async function programLate(tools) {
  await bypassServiceWorker(tools, true);
  await tools.send('Fetch.enable', { patterns: [{ urlPattern: '*tevrolin.wasm*' }] });
  const held = [];
  onRequestPaused = (params) => held.push(params.requestId);
  // Asked while a page loads, the start screen may not have been parsed yet.
  const startText = () => tools.evaluate(`(() => {
    const go = document.querySelector('#start .go');
    return go !== null && !document.getElementById('start').hidden && go.textContent; })()`);
  try {
    await tools.send('Page.navigate', { url });
    await waitFor('the program\'s request', () => held.length > 0);
    const waiting = await waitFor('the start screen while the program is held', startText);
    const frames = await tools.evaluate('window.tevrolinGame.frames');
    for (const requestId of held.splice(0)) {
      await tools.send('Fetch.continueRequest', { requestId });
    }
    onRequestPaused = (params) => tools.send('Fetch.continueRequest',
      { requestId: params.requestId }).catch(() => null);
    await waitFor('the first frame once the program came', () =>
      tools.evaluate('window.tevrolinGame.frames >= 1'));
    await check(frames === 0 && /to play/.test(waiting) && /to play/.test(await startText()),
      `a program held back: the start screen comes up before it ("${waiting}"), the game ` +
      'after it');

    onRequestPaused = (params) => tools.send('Fetch.failRequest',
      { requestId: params.requestId, errorReason: 'Failed' }).catch(() => null);
    await tools.send('Page.navigate', { url });
    const said = await waitFor('the start screen of a page whose program failed', async () => {
      const text = await startText();
      return /could not run/.test(text) && text;
    });
    await check(said, `without its program the page says "${said}"`);
  } finally {
    onRequestPaused = null;
    await tools.send('Fetch.disable');
    await bypassServiceWorker(tools, false);
  }
}

// A browser without WebAssembly SIMD or bulk memory, whose validate refuses the page's probe,
// and (as those browsers mostly are) without streaming compilation: the page fetches the plain
// program, not the other, compiles it from its bytes, and it draws the same frames and plays.
async function withoutSimd(tools) {
  await tools.send('Emulation.setDeviceMetricsOverride',
    { width: W, height: H, deviceScaleFactor: 1, mobile: false });
  await bypassServiceWorker(tools, true);
  const { identifier } = await tools.send('Page.addScriptToEvaluateOnNewDocument',
    { source: 'WebAssembly.validate = function () { return false; }; ' +
      'delete WebAssembly.compileStreaming; delete WebAssembly.instantiateStreaming;' });
  try {
    await tools.send('Page.navigate', { url: url + '?keep=' + reference.first.length });
    await waitFor('the first frame and the start screen', () => tools.evaluate(
      'window.tevrolinGame && window.tevrolinGame.keptFrames.length >= 1 && ' +
      '!document.getElementById("start").hidden'));
    await programFetched(tools, 'tevrolin-plain', 'without SIMD: ');
    const box = await canvasBox(tools);
    await mouse(tools, box, 'mousePressed', 10, 10);
    await mouse(tools, box, 'mouseReleased', 10, 10);
    await waitFor('the first frames', () => tools.evaluate(
      `window.tevrolinGame.keptFrames.length >= ${reference.first.length}`));
    await firstFramesChecks(tools, 'without SIMD: ');
    // A frame played after the click: the cross-hair where the pointer went.
    await crossHairChecks(tools, box, 'without SIMD: ');
    await screenshot(tools, 'without-simd-play');
  } finally {
    await tools.send('Page.removeScriptToEvaluateOnNewDocument', { identifier });
    await bypassServiceWorker(tools, false);
  }
}

async function run() {
  const browser = startChromium(chromium);
  // Stopped from outside (the script's time limit), the test still takes Chromium with it.
  for (const signal of ['SIGTERM', 'SIGINT']) {
    process.on(signal, () => {
      const done = () => {
        fs.rmSync(browser.profile, { recursive: true, force: true });
        process.exit(1);
      };
      browser.child.on('exit', () => setTimeout(done, 200));
      setTimeout(done, 3000);
      browser.child.kill('SIGKILL');
    });
  }
  let tools;
  try {
    tools = await connect(browser, onPageEvent);
    await tools.send('Runtime.enable');
    await tools.send('Page.enable');
    // Every request for pointer lock counted, whoever makes it.
    await tools.send('Page.addScriptToEvaluateOnNewDocument', { source: `
      window.pointerLockCalls = 0;
      const request = Element.prototype.requestPointerLock;
      Element.prototype.requestPointerLock = function () {
        window.pointerLockCalls += 1; return request.apply(this, arguments); };` });
    const only = process.env.TEVROLIN_WEB_ONLY || '';
    if (!only || only === 'desktop') {
      await desktop(tools);
    }
    if (!only || only === 'phone-portrait') {
      await phone(tools, 'phone-portrait', 390, 844);
    }
    if (!only || only === 'phone-landscape') {
      await phone(tools, 'phone-landscape', 844, 390);
    }
    if (!only || only === 'program-late') {
      await programLate(tools);
    }
    if (!only || only === 'without-simd') {
      await withoutSimd(tools);
    }
  } finally {
    if (tools) {
      await Promise.race([tools.send('Browser.close').catch(() => null), sleep(2000)]);
      tools.socket.close();
    }
    await stopChromium(browser);
  }
}

// Chromium asked to close, then told to, then killed, so that none is left behind.
async function stopChromium(browser) {
  const exited = () => browser.child.exitCode !== null || browser.child.signalCode !== null;
  for (const [signal, waitMs] of [[null, 3000], ['SIGTERM', 5000], ['SIGKILL', 5000]]) {
    if (exited()) {
      break;
    }
    if (signal) {
      browser.child.kill(signal);
    }
    for (let t = 0; t < waitMs && !exited(); t += 50) {
      await sleep(50);
    }
  }
  fs.rmSync(browser.profile, { recursive: true, force: true });
}

run().then(() => {
  if (failures.length) {
    console.log(`${failures.length} browser check(s) failed`);
    process.exit(1);
  }
  console.log('all browser checks passed');
}, (error) => {
  console.log('FAIL  ' + error.message);
  process.exit(1);
});
