// Plays the game's page and the plain peer page at the same time, each in a headless Chromium
// of its own at one window size, and prints one line of JSON: for each, the processor time of
// its renderer and GPU processes (percent of a core), the frames a second, and the time from
// navigation to the first frame (ms).
//     node browser_measure.js CHROMIUM SECONDS WIDTHxHEIGHT GAME_URL PEER_URL
// GAME_URL may also be another form of the peer page (bench/peers/web/index.html?rows=N), to
// measure what the browser itself costs beside the peer.
'use strict';

const fs = require('fs');
const { startChromium, connect } = require('../../tests/web/chromium.js');
const { sleep, waitFor } = require('../../tests/web/page_checks.js');

const [chromium, secondsArg, size, gameUrl, peerUrl] = process.argv.slice(2);
const seconds = +secondsArg;
const [width, height] = size.split('x').map(Number);
const TICKS = 100; // USER_HZ, the unit of /proc/PID/stat on Linux

// What a page says of its frames, how many so far and when the first was shown: the game's
// page in window.tevrolinGame, the peer in window.peerFigures.
const FRAMES = `(window.tevrolinGame ? window.tevrolinGame.frames :
  window.peerFigures ? window.peerFigures.frames : 0)`;
const FIRST = `(window.tevrolinGame ? (window.tevrolinGame.presentTimes.length ?
  window.tevrolinGame.presentTimes[0] : null) : window.peerFigures ? window.peerFigures.first : null)`;
const PAGES = { game: { url: gameUrl, frames: FRAMES, first: FIRST },
  peer: { url: peerUrl, frames: FRAMES, first: FIRST } };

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
  const browsers = names.map(() => startChromium(chromium, `${width},${height}`));
  const stop = () => {
    for (const b of browsers) {
      b.child.kill('SIGKILL');
    }
  };
  process.on('SIGTERM', () => { stop(); process.exit(1); });
  try {
    const tools = await Promise.all(browsers.map((browser) => connect(browser, () => {})));
    await Promise.all(tools.map((t) => t.send('Page.enable')));
    await Promise.all(names.map((name, i) => tools[i].send('Page.navigate', { url: PAGES[name].url })));
    const first = await Promise.all(names.map((name, i) =>
      waitFor(name + "'s first frame", () => tools[i].evaluate(PAGES[name].first), 60000, 5)));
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
      '!window.tevrolinGame || window.tevrolinGame.started'));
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
