// Plays the browser build in headless Chromium over the DevTools protocol and compares the
// page with the headless backend's run (reference_frames): the first frames pixel for pixel,
// the cross-hair where the pointer went, the figure moved by D, three clicks that shoot the
// first enemy down, the report after Esc, and 60 frames a second over 10 seconds.
//     node browser_test.js URL REFERENCE.json CHROMIUM
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const WebSocket = require('ws');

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
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits for a condition with a generous limit, for a machine under load.
async function waitFor(what, test, limitMs = 60000, everyMs = 20) {
  const end = Date.now() + limitMs;
  for (;;) {
    const value = await test();
    if (value) {
      return value;
    }
    if (Date.now() > end) {
      throw new Error('timed out waiting for ' + what);
    }
    await sleep(everyMs);
  }
}

function startChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tevrolin-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--user-data-dir=' + profile, '--remote-debugging-port=0', '--window-size=640,480',
    'about:blank'];
  if (process.getuid && process.getuid() === 0) {
    args.unshift('--no-sandbox');
  }
  const child = spawn(chromium, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  child.stderr.on('data', (d) => { log += d; });
  return { child, profile, log: () => log };
}

function getJson(port, route) {
  return new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port, path: route }, (res) => {
      let body = '';
      res.on('data', (d) => { body += d; });
      res.on('end', () => { try { resolve(JSON.parse(body)); } catch (e) { reject(e); } });
    }).on('error', reject);
  });
}

class DevTools {
  constructor(socket) {
    this.socket = socket;
    this.next = 1;
    this.pending = new Map();
    socket.on('message', (data) => {
      const msg = JSON.parse(data);
      if (msg.id && this.pending.has(msg.id)) {
        const { resolve, reject } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) {
          reject(new Error(msg.error.message));
        } else {
          resolve(msg.result);
        }
      } else if (msg.method === 'Runtime.exceptionThrown') {
        console.log('page exception: ' + JSON.stringify(msg.params.exceptionDetails.exception &&
          msg.params.exceptionDetails.exception.description));
      } else if (msg.method === 'Runtime.consoleAPICalled') {
        console.log('page: ' + msg.params.args.map((a) => a.value).join(' '));
      }
    });
  }
  send(method, params = {}) {
    const id = this.next++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }
  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate',
      { expression, returnByValue: true, awaitPromise: true });
    if (result.exceptionDetails) {
      throw new Error('page: ' + result.exceptionDetails.text + ' in ' + expression);
    }
    return result.result.value;
  }
}

async function connect(browser) {
  const portFile = path.join(browser.profile, 'DevToolsActivePort');
  const port = await waitFor('Chromium to start', () => {
    if (browser.child.exitCode !== null) {
      throw new Error('Chromium ended at once:\n' + browser.log());
    }
    return fs.existsSync(portFile) && +fs.readFileSync(portFile, 'utf8').split('\n')[0];
  });
  const page = await waitFor('a page target', async () => {
    const targets = await getJson(port, '/json/list');
    return targets.find((t) => t.type === 'page');
  });
  const socket = new WebSocket(page.webSocketDebuggerUrl, { perMessageDeflate: false,
    maxPayload: 1 << 30 });
  await new Promise((resolve, reject) => { socket.on('open', resolve); socket.on('error', reject); });
  return new DevTools(socket);
}

// The canvas box in CSS pixels, to aim at a pixel of the 640 x 480 picture.
async function canvasBox(tools) {
  return tools.evaluate(`(() => { const b = document.getElementById('screen')
    .getBoundingClientRect(); return { left: b.left, top: b.top, w: b.width, h: b.height }; })()`);
}
function toPage(box, x, y) {
  return { x: box.left + (x + 0.5) * box.w / W, y: box.top + (y + 0.5) * box.h / H };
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

// Reads a box of the canvas as base64 RGBA, as the reference holds its cut-outs.
function readBox(tools, b) {
  return tools.evaluate(`(() => {
    const c = document.getElementById('screen').getContext('2d');
    const d = c.getImageData(${b.x}, ${b.y}, ${b.w}, ${b.h}).data;
    let s = ''; for (let i = 0; i < d.length; i += 8192)
      s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
    return btoa(s); })()`);
}

function differingPixels(a, b) {
  const x = Buffer.from(a, 'base64');
  const y = Buffer.from(b, 'base64');
  if (x.length !== y.length) {
    return -1;
  }
  let n = 0;
  for (let i = 0; i < x.length; i += 4) {
    if (x[i] !== y[i] || x[i + 1] !== y[i + 1] || x[i + 2] !== y[i + 2] || x[i + 3] !== y[i + 3]) {
      n += 1;
    }
  }
  return n;
}

// The enemies stand out against the sky above the ground strips, left of the figure: the
// rightmost group of columns with at least 8 pixels that differ from the first frame there
// (a body; guns and bullets are thinner), with its rows. Near an enemy found before, only
// the box around it counts, so that the next one walking in is not taken for it.
const ENEMY_SCAN = { x: 0, y: 32, w: 536, h: 330 };
async function findEnemy(tools, near = null) {
  const s = { ...ENEMY_SCAN };
  if (near) {
    const x0 = Math.max(s.x, near.left - 16);
    const y0 = Math.max(s.y, near.top - 8);
    const x1 = Math.min(s.x + s.w, near.right + 17);
    const y1 = Math.min(s.y + s.h, near.bottom + 9);
    Object.assign(s, { x: x0, y: y0, w: x1 - x0, h: y1 - y0 });
  }
  return tools.evaluate(`(() => {
    const s = ${JSON.stringify(s)};
    const now = document.getElementById('screen').getContext('2d')
      .getImageData(s.x, s.y, s.w, s.h).data;
    const first = window.tevrolinGame.keptFrames[0];
    const cols = new Int32Array(s.w); const top = new Int32Array(s.w).fill(1e9);
    const bottom = new Int32Array(s.w).fill(-1);
    for (let y = 0; y < s.h; ++y) for (let x = 0; x < s.w; ++x) {
      const i = (y * s.w + x) * 4; const j = ((y + s.y) * ${W} + x + s.x) * 4;
      if (now[i] !== first[j] || now[i + 1] !== first[j + 1] || now[i + 2] !== first[j + 2]) {
        cols[x] += 1; top[x] = Math.min(top[x], y); bottom[x] = Math.max(bottom[x], y);
      }
    }
    let right = -1;
    for (let x = s.w - 1; x >= 0; --x) if (cols[x] >= 8) { right = x; break; }
    if (right < 0) return null;
    let left = right; while (left > 0 && cols[left - 1] >= 8) --left;
    let t = 1e9, b = -1;
    for (let x = left; x <= right; ++x) { t = Math.min(t, top[x]); b = Math.max(b, bottom[x]); }
    return { left: left + s.x, right: right + s.x, top: t + s.y, bottom: b + s.y };
  })()`);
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

async function run() {
  const browser = startChromium();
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
    tools = await connect(browser);
    await tools.send('Runtime.enable');
    await tools.send('Page.enable');
    // One CSS pixel per picture pixel, so that an aimed pointer lands on its pixel exactly.
    await tools.send('Emulation.setDeviceMetricsOverride',
      { width: W, height: H, deviceScaleFactor: 1, mobile: false });
    await tools.send('Page.navigate', { url: url + '?keep=' + reference.first.length });
    await waitFor('the first frames', () => tools.evaluate(
      `window.tevrolinGame && window.tevrolinGame.keptFrames.length >= ${reference.first.length}`));
    frameOf = async () => ` [frame ${await tools.evaluate('window.tevrolinGame.frames')}]`;
    const started = await tools.evaluate('window.tevrolinGame.presentTimes[0]');

    const box = await canvasBox(tools);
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
    const [cx, cy] = reference.crossAt;
    await mouse(tools, box, 'mouseMoved', cx, cy);
    const crossSeen = await waitFor('the cross-hair', async () => {
      const n = differingPixels(await readBox(tools, reference.cross), reference.cross.crops[0]);
      return n === 0 ? 'yes' : null;
    }, 10000).catch(() => null);
    await check(crossSeen === 'yes', `the cross-hair shows at (${cx}, ${cy})`);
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
    const enemy = await waitFor('the first enemy', async () => {
      const e = await findEnemy(tools);
      return e && e.right >= 40 && e.right - e.left >= 16 ? e : null;
    }, 30000, 20);
    console.log(`first enemy on screen at columns ${enemy.left}-${enemy.right}, rows ` +
      `${enemy.top}-${enemy.bottom}`);
    if (process.env.TEVROLIN_WEB_SHOTS) {
      const png = await tools.evaluate(`document.getElementById('screen').toDataURL()`);
      fs.writeFileSync(path.join(process.env.TEVROLIN_WEB_SHOTS, 'first-enemy.png'),
        Buffer.from(png.split(',')[1], 'base64'));
    }
    let clicks = 0;
    let scored = false;
    const aims = [];
    const score100 = reference.score.crops[1];
    let last = enemy;
    while (clicks < 6 && !scored) {
      const e = await findEnemy(tools, last);
      if (!e) {
        await sleep(10);
        continue;
      }
      // The middle of the body, a little ahead, as the enemy walks right a pixel a frame.
      const x = Math.round((e.left + e.right) / 2) + 2;
      const y = Math.round((e.top + e.bottom) / 2);
      await mouse(tools, box, 'mouseMoved', x, y);
      await mouse(tools, box, 'mousePressed', x, y);
      await mouse(tools, box, 'mouseReleased', x, y);
      clicks += 1;
      aims.push(`(${x}, ${y}) on columns ${e.left}-${e.right}`);
      last = e;
      await sleep(50);
      if (clicks >= 3) {
        scored = await waitFor('the score', async () =>
          differingPixels(await readBox(tools, reference.score), score100) === 0 ? 'yes' : null,
        1500).then(() => true).catch(() => false);
      }
    }
    await check(scored && clicks === 3, `three clicks on the first enemy show SCORE :100 ` +
      `(${scored ? 'after ' + clicks + ' clicks' : 'not after ' + clicks + ' clicks'})`);
    const held = await tools.evaluate(`document.pointerLockElement === document.getElementById('screen') &&
      document.getElementById('screen').classList.contains('pointer-hidden')`);
    await check(held, 'after a click the pointer is held by the canvas and hidden over it');
    if (clicks !== 3) {
      const ups = await tools.evaluate(`window.tevrolinGame.posted.filter((m) => m[0] >= 0x200)
        .map((m) => [m[0].toString(16), m[2] & 0xffff, m[2] >> 16])`);
      console.log(`aimed at ${aims.join(', ')}; the game got clicks at ${JSON.stringify(ups)}`);
    }

    // The first frames, before any input, were kept by the page: they are the headless backend's.
    for (let i = 0; i < reference.first.length; ++i) {
      const frame = await tools.evaluate(`(() => { const d = window.tevrolinGame.keptFrames[${i}];
        let s = ''; for (let k = 0; k < d.length; k += 8192)
          s += String.fromCharCode.apply(null, d.subarray(k, k + 8192)); return btoa(s); })()`);
      const n = differingPixels(frame, reference.first[i]);
      await check(n === 0, `frame ${i} equals the headless frame (${n} pixels differ)`);
    }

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

    // Esc ends the game; the page shows the report and the file is the desktop's.
    // A hidden page (another tab in front) stops: no frames, its clock stands still, and
    // back in front it goes on at 60 frames a second, with no burst to catch up.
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

    // Under pointer lock the browser keeps the first Esc to free the pointer; the game ends
    // just after a whole second of its clock, as its report counts whole seconds.
    const locked = () => tools.evaluate('document.pointerLockElement !== null');
    let presses = 0;
    if (await locked()) {
      await key(tools, 'rawKeyDown', 'Escape', 27, 'Escape');
      await key(tools, 'keyUp', 'Escape', 27, 'Escape');
      presses += 1;
      await waitFor('the pointer to be freed', async () => !(await locked()), 10000);
    }
    await waitFor('16 seconds of the game clock', async () =>
      (await tools.evaluate('window.tevrolinGame.clock()')) > started + 16050, 120000, 5);
    await key(tools, 'rawKeyDown', 'Escape', 27, 'Escape');
    await key(tools, 'keyUp', 'Escape', 27, 'Escape');
    presses += 1;
    await waitFor('the report on the page', () => tools.evaluate(
      `window.tevrolinGame.ended && !document.getElementById('report').hidden`), 20000);
    await check(true, `Esc ends the game (${presses} press${presses > 1 ? "es: the first freed the locked pointer" : ""})`);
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
    // report's seconds, so the game's clock is the page's.
    const average = /평균 초당 프레임 ([0-9.]+)/.exec(shown);
    const seconds = /진행시간 ([0-9]+)초/.exec(shown);
    const frames = await tools.evaluate('window.tevrolinGame.frames');
    const expectedRate = seconds ? frames / +seconds[1] : NaN;
    await check(average && Math.abs(+average[1] - expectedRate) <= 0.2,
      `the report's frame rate ${average ? average[1] : '(none)'} is the page's ${frames} ` +
      `frames over its ${seconds ? seconds[1] : '?'} seconds`);
    const link = await tools.evaluate(`(() => { const a = document.getElementById('report-download');
      return !a.hidden && a.download === '보고서.txt' && a.href.startsWith('blob:'); })()`);
    await check(link, 'the page offers the report for download');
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
