// Plays the game's page and the plain peer page at the same time, each in a headless Chromium
// of its own at one window size, and prints one line of JSON: for each, the processor time of
// its renderer and GPU processes (percent of a core), the frames a second, and the time from
// navigation to the first frame (ms).
//     node browser_measure.js CHROMIUM SECONDS WIDTHxHEIGHT GAME_URL PEER_URL
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const WebSocket = require('ws');

const [chromium, secondsArg, size, gameUrl, peerUrl] = process.argv.slice(2);
const seconds = +secondsArg;
const [width, height] = size.split('x').map(Number);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const TICKS = 100; // USER_HZ, the unit of /proc/PID/stat on Linux

// What a page says of its frames, how many so far and when the first was shown: the game's
// page in window.tevrolinGame, the peer in window.peerFigures.
const FRAMES = `(window.tevrolinGame ? window.tevrolinGame.frames :
  window.peerFigures ? window.peerFigures.frames : 0)`;
const FIRST = `(window.tevrolinGame ? (window.tevrolinGame.presentTimes.length ?
  window.tevrolinGame.presentTimes[0] : null) : window.peerFigures ? window.peerFigures.first : null)`;
const PAGES = { game: { url: gameUrl, frames: FRAMES, first: FIRST },
  peer: { url: peerUrl, frames: FRAMES, first: FIRST } };

async function waitFor(what, test, limitMs = 60000, everyMs = 5) {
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
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tevrolin-measure-'));
  const args = ['--headless=new', '--disable-gpu', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--user-data-dir=' + profile, '--remote-debugging-port=0',
    `--window-size=${width},${height}`, 'about:blank'];
  if (process.getuid && process.getuid() === 0) {
    args.unshift('--no-sandbox');
  }
  const child = spawn(chromium, args, { stdio: ['ignore', 'ignore', 'ignore'] });
  return { child, profile };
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

async function connect(browser) {
  const portFile = path.join(browser.profile, 'DevToolsActivePort');
  const port = await waitFor('Chromium to start', () =>
    fs.existsSync(portFile) && +fs.readFileSync(portFile, 'utf8').split('\n')[0], 60000, 20);
  const page = await waitFor('a page target', async () =>
    (await getJson(port, '/json/list')).find((t) => t.type === 'page'), 60000, 20);
  const socket = new WebSocket(page.webSocketDebuggerUrl, { perMessageDeflate: false });
  await new Promise((resolve, reject) => { socket.on('open', resolve); socket.on('error', reject); });
  let next = 1;
  const pending = new Map();
  socket.on('message', (data) => {
    const msg = JSON.parse(data);
    if (msg.id && pending.has(msg.id)) {
      pending.get(msg.id)(msg);
      pending.delete(msg.id);
    }
  });
  const send = (method, params = {}) => new Promise((resolve, reject) => {
    const id = next++;
    pending.set(id, (msg) => (msg.error ? reject(new Error(msg.error.message)) : resolve(msg.result)));
    socket.send(JSON.stringify({ id, method, params }));
  });
  const evaluate = async (expression) =>
    (await send('Runtime.evaluate', { expression, returnByValue: true })).result.value;
  return { send, evaluate, socket };
}

// Processor ticks of the renderer and GPU processes under a browser process.
function rendererAndGpuTicks(root) {
  const children = new Map();
  const stats = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(entry)) {
      continue;
    }
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = +fields[1];
      if (!children.has(parent)) {
        children.set(parent, []);
      }
      children.get(parent).push(+entry);
      stats.set(+entry, +fields[11] + +fields[12]);
    } catch (e) {
      // A process that ended meanwhile.
    }
  }
  let ticks = 0;
  const walk = (pid) => {
    for (const child of children.get(pid) || []) {
      let line = '';
      try {
        line = fs.readFileSync(`/proc/${child}/cmdline`, 'utf8');
      } catch (e) {
        line = '';
      }
      if (line.includes('--type=renderer') || line.includes('--type=gpu-process')) {
        ticks += stats.get(child) || 0;
      }
      walk(child);
    }
  };
  walk(root);
  return ticks;
}

async function run() {
  const names = Object.keys(PAGES);
  const browsers = names.map(() => startChromium());
  const stop = () => {
    for (const b of browsers) {
      b.child.kill('SIGKILL');
    }
  };
  process.on('SIGTERM', () => { stop(); process.exit(1); });
  try {
    const tools = await Promise.all(browsers.map(connect));
    await Promise.all(tools.map((t) => t.send('Page.enable')));
    await Promise.all(names.map((name, i) => tools[i].send('Page.navigate', { url: PAGES[name].url })));
    const first = await Promise.all(names.map((name, i) =>
      waitFor(name + "'s first frame", () => tools[i].evaluate(PAGES[name].first))));
    // Where the time before the game's first frame went: each file's fetch, from navigation.
    const fetched = await tools[0].evaluate(`performance.getEntriesByType('resource').map((e) =>
      e.name.replace(/.*\\//, '') + ' ' + e.startTime.toFixed(0) + '-' + e.responseEnd.toFixed(0))
      .join(', ')`);
    console.error(`browser_measure: game's files fetched (ms) ${fetched}; program ready ${
      (await tools[0].evaluate('window.tevrolinGame && window.tevrolinGame.runtimeReady') || 0)
        .toFixed(0)}; first frame ${
      first[0].toFixed(0)}`);
    // The game's page holds the game at its start screen until the player starts it, with a
    // click anywhere, which also takes the start screen away; the peer gets the same click.
    for (const tool of tools) {
      for (const type of ['mousePressed', 'mouseReleased']) {
        await tool.send('Input.dispatchMouseEvent', { type, x: width / 2, y: height / 2,
          button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
      }
    }
    await waitFor('the game to start', () => tools[0].evaluate(
      'window.tevrolinGame && window.tevrolinGame.started'));
    await sleep(3000);
    const sample = () => Promise.all(names.map(async (name, i) => ({
      ticks: rendererAndGpuTicks(browsers[i].child.pid),
      frames: await tools[i].evaluate(PAGES[name].frames),
      at: performance.now(),
    })));
    const before = await sample();
    await sleep(seconds * 1000);
    const after = await sample();
    const result = {};
    names.forEach((name, i) => {
      const wall = (after[i].at - before[i].at) / 1000;
      result[name] = {
        cpu: 100 * (after[i].ticks - before[i].ticks) / TICKS / wall,
        fps: (after[i].frames - before[i].frames) / wall,
        first: first[i],
      };
    });
    console.log(JSON.stringify(result));
  } finally {
    stop();
    await sleep(300);
    for (const b of browsers) {
      fs.rmSync(b.profile, { recursive: true, force: true });
    }
  }
}

run().catch((e) => { console.error('browser_measure: ' + e.message); process.exit(1); });
