// Plays the browser build in Firefox, driven over its remote protocol (WebDriver BiDi) in a
// real window that has the keyboard (an X display with a window manager), and compares the
// page with the headless backend's run (reference_frames): the start screen that holds the
// game, the first frames pixel for pixel, D, three clicks that score, the pointer held after a
// click in the focused page, full screen, Esc (Firefox takes the first one in full screen for
// itself, and the page says so), the end screen with the score and the report, play again.
//     node firefox_test.js URL REFERENCE.json FIREFOX
'use strict';

const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const WebSocket = require('ws');
const {
  sleep, waitFor, canvasBox, toPage, elementCentre, readBox, differingPixels, livesAsAtStart,
  scoreShown, figureAtRest, shootFirstEnemy, startScreenState, endScreenState,
} = require('./page_checks.js');

const [url, referencePath, firefox] = process.argv.slice(2);
const reference = JSON.parse(fs.readFileSync(referencePath, 'utf8'));
const failures = [];
const shots = process.env.TEVROLIN_WEB_SHOTS || '';
const IDLE_MS = +(process.env.TEVROLIN_WEB_IDLE_MS || 30000);

function check(ok, what) {
  console.log((ok ? 'ok    ' : 'FAIL  ') + 'firefox: ' + what);
  if (!ok) {
    failures.push(what);
  }
}

// A profile of its own with no first-run pages, no updates and no reports sent.
function startFirefox() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tevrolin-firefox-'));
  const prefs = {
    'browser.shell.checkDefaultBrowser': false,
    'browser.startup.homepage_override.mstone': '"ignore"',
    'browser.aboutwelcome.enabled': false,
    'datareporting.policy.dataSubmissionEnabled': false,
    'toolkit.telemetry.reportingpolicy.firstRun': false,
    'app.update.disabledForTesting': true,
    'browser.tabs.warnOnClose': false,
    'full-screen-api.transition-duration.enter': '"0 0"',
    'full-screen-api.transition-duration.leave': '"0 0"',
    'full-screen-api.warning.timeout': 0,
    'remote.active-protocols': 1,
  };
  fs.writeFileSync(path.join(profile, 'user.js'), Object.entries(prefs)
    .map(([k, v]) => `user_pref("${k}", ${v});`).join('\n') + '\n');
  const child = spawn(firefox, ['--profile', profile, '--no-remote', '--new-instance',
    '--remote-debugging-port=0', '--width=900', '--height=700', 'about:blank'],
  { stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  child.stderr.on('data', (d) => { log += d; });
  return { child, profile, log: () => log };
}

class Bidi {
  constructor(socket) {
    this.socket = socket;
    this.next = 1;
    this.pending = new Map();
    socket.on('message', (data) => {
      const msg = JSON.parse(data);
      if (msg.id && this.pending.has(msg.id)) {
        const { resolve, reject } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.type === 'error') {
          reject(new Error(msg.error + ': ' + msg.message));
        } else {
          resolve(msg.result);
        }
      } else if (msg.method === 'log.entryAdded') {
        console.log('page: ' + msg.params.text);
      }
    });
  }
  send(method, params = {}) {
    const id = this.next++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }
  // A value back from the page, through JSON so that objects come back plain.
  async evaluate(expression) {
    const result = await this.send('script.evaluate', { target: { context: this.context },
      expression: `(async () => JSON.stringify(await (${expression})))()`, awaitPromise: true,
      userActivation: false });
    if (result.type === 'exception') {
      throw new Error('page: ' + result.exceptionDetails.text + ' in ' + expression);
    }
    return result.result.type === 'string' ? JSON.parse(result.result.value) : undefined;
  }
  actions(source) {
    return this.send('input.performActions', { context: this.context, actions: [source] });
  }
  // Pointer actions at CSS pixels of the page (whole pixels, as the protocol moves by them).
  mouse(steps) {
    return this.actions({ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
      actions: steps.map((s) => (s.x === undefined ? s : { type: 'pointerMove', origin: 'viewport',
        x: Math.floor(s.x), y: Math.floor(s.y), duration: 0 })) });
  }
  keys(steps) {
    return this.actions({ type: 'key', id: 'keyboard', actions: steps });
  }
}

async function connect(browser) {
  const address = await waitFor('Firefox to start', () => {
    if (browser.child.exitCode !== null) {
      throw new Error('Firefox ended at once:\n' + browser.log());
    }
    const m = /WebDriver BiDi listening on (ws:\/\/[0-9.:]+)/.exec(browser.log());
    return m && m[1];
  }, 90000, 100);
  const socket = new WebSocket(address + '/session', { perMessageDeflate: false,
    maxPayload: 1 << 30 });
  await new Promise((resolve, reject) => { socket.on('open', resolve); socket.on('error', reject); });
  const bidi = new Bidi(socket);
  await bidi.send('session.new', { capabilities: {} });
  const tree = await bidi.send('browsingContext.getTree', {});
  bidi.context = tree.contexts[0].context;
  await bidi.send('browsingContext.activate', { context: bidi.context });
  return bidi;
}

async function screenshot(bidi, name) {
  if (!shots) {
    return;
  }
  fs.mkdirSync(shots, { recursive: true });
  const png = await bidi.send('browsingContext.captureScreenshot', { context: bidi.context });
  fs.writeFileSync(path.join(shots, name + '.png'), Buffer.from(png.data, 'base64'));
}

// A click of the X server's own pointer, through the window manager and Firefox's window as
// a player's click goes: the protocol's clicks reach the page but never give it the keyboard.
async function realClick(bidi, x, y) {
  const at = await bidi.evaluate(`[mozInnerScreenX + ${x}, mozInnerScreenY + ${y},
    devicePixelRatio]`);
  const result = spawnSync('xdotool', ['mousemove', '--sync', String(Math.round(at[0] * at[2])),
    String(Math.round(at[1] * at[2])), 'click', '1'], { encoding: 'utf8', timeout: 10000 });
  if (result.status !== 0) {
    throw new Error('xdotool could not click: ' + (result.stderr || result.error));
  }
}

const ESCAPE = '\uE00C';
async function pressEscape(bidi) {
  await bidi.keys([{ type: 'keyDown', value: ESCAPE }, { type: 'keyUp', value: ESCAPE }]);
}

async function play(bidi) {
  // One CSS pixel per picture pixel, so that an aimed pointer lands on its pixel exactly.
  await bidi.send('browsingContext.setViewport', { context: bidi.context,
    viewport: { width: 640, height: 480 } });
  await bidi.send('browsingContext.navigate', { context: bidi.context,
    url: url + '?keep=' + reference.first.length, wait: 'complete' });
  // The start screen comes up once the first frame is on the canvas.
  await waitFor('the first frame and the start screen', () => bidi.evaluate(
    'window.tevrolinGame && window.tevrolinGame.keptFrames.length >= 1 && ' +
    '!document.getElementById("start").hidden'));
  const before = await startScreenState(bidi);
  await sleep(IDLE_MS);
  const after = await startScreenState(bidi);
  const lives = await livesAsAtStart(bidi);
  check(before.shown && after.shown && !after.started && after.frames === 1 &&
    after.clock === before.clock && lives, `${IDLE_MS / 1000} s after loading, the start ` +
    `screen waits over the first frame (${after.frames} frame, the clock moved ` +
    `${after.clock - before.clock} ms, ${lives ? '20 lives' : 'lives lost'})`);
  await screenshot(bidi, 'firefox-start');

  // Started with its full-screen button: the page has the keyboard and fills the screen.
  const button = await elementCentre(bidi, 'start-fullscreen');
  await realClick(bidi, button.x, button.y);
  await waitFor('the game to start', () => bidi.evaluate('window.tevrolinGame.started'), 10000);
  check(await bidi.evaluate('document.hasFocus()'), 'the click into the page gives it the keyboard');
  const full = await waitFor('full screen', () => bidi.evaluate(
    'document.fullscreenElement !== null'), 10000).catch(() => false);
  check(full, 'the start screen\'s full-screen button starts the game in full screen');
  // The test aims at pixels of a 640 x 480 picture: back to one CSS pixel per picture pixel.
  await bidi.evaluate('document.exitFullscreen().then(() => true)').catch(() => null);
  await waitFor('the window back', () => bidi.evaluate('document.fullscreenElement === null'),
    10000);
  await bidi.send('browsingContext.setViewport', { context: bidi.context,
    viewport: { width: 640, height: 480 } });
  await waitFor('the first frames', () => bidi.evaluate(
    `window.tevrolinGame.keptFrames.length >= ${reference.first.length}`));
  for (let i = 0; i < reference.first.length; ++i) {
    const frame = await bidi.evaluate(`(() => { const d = window.tevrolinGame.keptFrames[${i}];
      let s = ''; for (let k = 0; k < d.length; k += 8192)
        s += String.fromCharCode.apply(null, d.subarray(k, k + 8192)); return btoa(s); })()`);
    const n = differingPixels(frame, reference.first[i]);
    check(n === 0, `frame ${i} equals the headless frame (${n} pixels differ)`);
  }

  // D held moves the figure right by one of the reference's steps.
  await bidi.keys([{ type: 'keyDown', value: 'd' }, { type: 'pause', duration: 100 },
    { type: 'keyUp', value: 'd' }]);
  const steps = await waitFor('the figure to stop', async () => {
    const a = await readBox(bidi, reference.figure);
    await sleep(50);
    const b = await readBox(bidi, reference.figure);
    return a === b ? { found: reference.figure.crops.findIndex((c) => differingPixels(a, c) === 0) }
      : null;
  }, 20000);
  check(steps.found > 0, `D held moved the figure right (${steps.found} steps of 2 pixels)`);

  const box = await canvasBox(bidi);
  const driver = {
    evaluate: (e) => bidi.evaluate(e),
    // A held pointer moves by how far each move goes from the middle of the window, where
    // Firefox puts it back: a move to the middle first moves nothing, and makes sure the next
    // one is a move.
    fire: async (x, y) => {
      if (await bidi.evaluate('document.pointerLockElement !== null')) {
        const [cx, cy] = await bidi.evaluate('[Math.floor(innerWidth / 2), Math.floor(innerHeight / 2)]');
        const now = (await bidi.evaluate('window.tevrolinGame.posted'))
          .filter((m) => m[0] === 0x200).pop() || [0, 0, 0];
        const dx = (x - (now[2] & 0xffff)) * box.w / 640;
        const dy = (y - (now[2] >> 16)) * box.h / 480;
        await bidi.mouse([{ x: cx, y: cy }, { x: cx + dx, y: cy + dy },
          { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]);
        return;
      }
      const at = toPage(box, x, y);
      await bidi.mouse([{ x: at.x, y: at.y }, { type: 'pointerDown', button: 0 },
        { type: 'pointerUp', button: 0 }]);
    },
  };
  await bidi.mouse([{ x: 630, y: 100 }]);
  const shot = await shootFirstEnemy(driver, reference);
  check(shot.scored && shot.shots === 3, `three clicks on the first enemy show SCORE :100 ` +
    `(${shot.scored ? 'after ' + shot.shots : 'not after ' + shot.shots} clicks)`);
  if (shot.shots !== 3) {
    console.log(`aimed at ${shot.aims.join(', ')}`);
  }
  const held = await waitFor('the pointer held', () => bidi.evaluate(
    `document.pointerLockElement === document.getElementById('screen')`), 5000).catch(() => false);
  check(held, 'after a click in the page that has the keyboard, the canvas holds the pointer');
  await screenshot(bidi, 'firefox-play');

  // In full screen with the pointer held, Firefox keeps the first Esc for itself: the page
  // says so, and the next Esc ends the game.
  const ALT = '\uE00A';
  const ENTER = '\uE007';
  await bidi.keys([{ type: 'keyDown', value: ALT }, { type: 'keyDown', value: ENTER },
    { type: 'keyUp', value: ENTER }, { type: 'keyUp', value: ALT }]);
  const fullAgain = await waitFor('full screen', () => bidi.evaluate(
    'document.fullscreenElement !== null'), 5000).catch(() => false);
  check(fullAgain, 'Alt+Enter puts the page in full screen');
  let presses = 0;
  let hinted = false;
  while (presses < 3 && !(await bidi.evaluate('window.tevrolinGame.ended'))) {
    const kept = await bidi.evaluate('document.pointerLockElement !== null || ' +
      'document.fullscreenElement !== null');
    await pressEscape(bidi);
    presses += 1;
    await sleep(500);
    if (kept && !(await bidi.evaluate('window.tevrolinGame.ended'))) {
      hinted = await bidi.evaluate(`!document.getElementById('hint').hidden`);
      await screenshot(bidi, 'firefox-esc-hint');
    }
  }
  const end = await waitFor('the end screen', async () => {
    const e = await endScreenState(bidi);
    return e.shown ? e : null;
  }, 20000);
  check(end.ended && (presses === 1 || hinted), `Esc ends the game (${presses} press` +
    `${presses > 1 ? 'es: the first one Firefox kept, and the page said "press Esc again"' : ''})`);
  const lastScore = await scoreShown(bidi, reference);
  check(end.score === '100' && lastScore === 1 && /정상 종료/.test(end.report),
    `the end screen shows the score the last frame drew (${end.score}) and has the report`);
  const seconds = +(/진행시간 ([0-9]+)초/.exec(end.report) || [0, -1])[1];
  const run = await bidi.evaluate('[window.tevrolinGame.startedAt, window.tevrolinGame.endedAt]');
  const clockSeconds = (run[1] - run[0]) / 1000;
  check(Math.abs(seconds - clockSeconds) < 1, `the report's running time (${seconds} s) is the ` +
    `game's clock from the first click to the end (${clockSeconds.toFixed(2)} s), without the ` +
    `${IDLE_MS / 1000} s before it`);
  await screenshot(bidi, 'firefox-end');

  const again = await elementCentre(bidi, 'play-again');
  await bidi.mouse([{ x: again.x, y: again.y }, { type: 'pointerDown', button: 0 },
    { type: 'pointerUp', button: 0 }]);
  await waitFor('the new run', () => bidi.evaluate(`window.tevrolinGame.runs === 2 &&
    !window.tevrolinGame.ended`), 20000);
  await sleep(500);
  const fresh = { lives: await livesAsAtStart(bidi), score: await scoreShown(bidi, reference) };
  await bidi.keys([{ type: 'keyDown', value: 'a' }, { type: 'pause', duration: 300 },
    { type: 'keyUp', value: 'a' }]);
  const moved = await figureAtRest(driver, reference);
  check(fresh.lives && fresh.score === 0 && moved.dx < 0, `play again starts a new run with 20 ` +
    `lives and SCORE :0, and A moves its figure (by ${moved.dx}, ${moved.dy})`);
}

async function stopFirefox(browser) {
  const exited = () => browser.child.exitCode !== null || browser.child.signalCode !== null;
  for (const [signal, waitMs] of [['SIGTERM', 5000], ['SIGKILL', 5000]]) {
    if (exited()) {
      break;
    }
    browser.child.kill(signal);
    for (let t = 0; t < waitMs && !exited(); t += 50) {
      await sleep(50);
    }
  }
  fs.rmSync(browser.profile, { recursive: true, force: true });
}

async function run() {
  const browser = startFirefox();
  for (const signal of ['SIGTERM', 'SIGINT']) {
    process.on(signal, () => {
      browser.child.kill('SIGKILL');
      setTimeout(() => {
        fs.rmSync(browser.profile, { recursive: true, force: true });
        process.exit(1);
      }, 1000);
    });
  }
  let bidi;
  try {
    bidi = await connect(browser);
    await play(bidi);
  } finally {
    if (bidi) {
      await Promise.race([bidi.send('session.end').catch(() => null), sleep(2000)]);
      bidi.socket.close();
    }
    await stopFirefox(browser);
  }
}

run().then(() => {
  if (failures.length) {
    console.log(`${failures.length} Firefox check(s) failed`);
    process.exit(1);
  }
  console.log('all Firefox checks passed');
}, (error) => {
  console.log('FAIL  firefox: ' + error.message);
  process.exit(1);
});
