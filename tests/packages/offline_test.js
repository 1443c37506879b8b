// The page as a player installs it: served, loaded once in headless Chromium, then played with
// the network gone (the server stopped and the DevTools protocol's network conditions set
// offline) from its service worker; then a changed build served, and after two reloads the
// new one runs. No request of the page may fail, and the favicon and the manifest are there.
//     node offline_test.js FIRST_BUILD_DIR SECOND_BUILD_DIR REFERENCE.json CHROMIUM
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { startChromium, connect } = require('../web/chromium.js');
const { sleep, waitFor } = require('../web/page_checks.js');

const [firstBuild, secondBuild, referencePath, chromium] = process.argv.slice(2);
const reference = JSON.parse(fs.readFileSync(referencePath, 'utf8'));
const failures = [];

function check(ok, what) {
  console.log((ok ? 'ok    ' : 'FAIL  ') + what);
  if (!ok) {
    failures.push(what);
  }
}

// A static server of one build folder at a time, on one port, that logs every request.
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.ico': 'image/x-icon', '.webmanifest':
  'application/manifest+json', '.data': 'application/octet-stream' };
const served = [];
let folder = firstBuild;
let server = null;
const sockets = new Set();
function serve(port) {
  server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    const file = path.join(folder, name || 'index.html');
    const ok = !name.includes('..') && fs.existsSync(file) && fs.statSync(file).isFile();
    served.push({ url: req.url, status: ok ? 200 : 404 });
    if (!ok) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    res.end(fs.readFileSync(file));
  });
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server.address().port)));
}
function stopServing() {
  for (const s of sockets) {
    s.destroy();
  }
  return new Promise((resolve) => server.close(resolve));
}

// Every request the page makes: those that failed, and where each answer came from.
const requests = { failed: [], fromWorker: 0, fromNetwork: [] };
function onPageEvent(method, params) {
  if (method === 'Network.loadingFailed') {
    requests.failed.push(params.errorText + ' ' + params.requestId);
  } else if (method === 'Network.responseReceived') {
    const r = params.response;
    if (r.status >= 400) {
      requests.failed.push(r.status + ' ' + r.url);
    }
    if (r.fromServiceWorker) {
      requests.fromWorker += 1;
    } else {
      requests.fromNetwork.push(r.url);
    }
  } else if (method === 'Runtime.exceptionThrown') {
    requests.failed.push('page exception: ' + JSON.stringify(params.exceptionDetails.text));
  }
}

function readBox(tools, b) {
  return tools.evaluate(`(() => {
    const c = document.getElementById('screen').getContext('2d');
    const d = c.getImageData(${b.x}, ${b.y}, ${b.w}, ${b.h}).data;
    let s = ''; for (let i = 0; i < d.length; i += 8192)
      s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
    return btoa(s); })()`);
}
function samePixels(a, b) {
  return Buffer.from(a, 'base64').equals(Buffer.from(b, 'base64'));
}
async function key(tools, type, code, vk, text) {
  await tools.send('Input.dispatchKeyEvent', { type, code, key: text,
    windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk });
}

// The page has drawn the game's first frame under its start screen, which holds the game.
const running = () => 'window.tevrolinGame && window.tevrolinGame.frames >= 1 && ' +
  '!document.getElementById("start").hidden';
const workerVersion = `caches.keys().then((k) => k.filter((n) => n.startsWith('tevrolin-')).join(' '))`;

async function reload(tools) {
  await tools.send('Page.reload', { ignoreCache: false });
  await waitFor('the page to run the game', () => tools.evaluate(running()).catch(() => false));
}

// A click on the start screen, then cross-hair, D, Esc and the report, as a player plays it.
async function play(tools) {
  for (const type of ['mousePressed', 'mouseReleased']) {
    await tools.send('Input.dispatchMouseEvent', { type, x: 8, y: 8, button: 'left',
      buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
  }
  await waitFor('the game to start', () => tools.evaluate('window.tevrolinGame.started'), 10000);
  const [cx, cy] = reference.crossAt;
  await tools.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: cx + 0.5, y: cy + 0.5 });
  const cross = await waitFor('the cross-hair', async () =>
    samePixels(await readBox(tools, reference.cross), reference.cross.crops[0]), 10000)
    .catch(() => false);
  check(cross, `the cross-hair shows at (${cx}, ${cy})`);
  await key(tools, 'keyDown', 'KeyD', 68, 'd');
  await sleep(300);
  await key(tools, 'keyUp', 'KeyD', 68, 'd');
  const steps = await waitFor('the figure to stop', async () => {
    const a = await readBox(tools, reference.figure);
    await sleep(50);
    const b = await readBox(tools, reference.figure);
    return a === b && { found: reference.figure.crops.findIndex((c) => samePixels(a, c)) };
  }, 20000);
  check(steps.found > 0, `D moved the figure right (${steps.found} steps)`);
  await key(tools, 'rawKeyDown', 'Escape', 27, 'Escape');
  await key(tools, 'keyUp', 'Escape', 27, 'Escape');
  const shown = await waitFor('the report on the page', () => tools.evaluate(
    `window.tevrolinGame.ended && !document.getElementById('end').hidden &&
     document.getElementById('report-text').textContent`), 20000).catch(() => '');
  check(shown.includes('정상 종료') && !/실패|없습니다/.test(shown),
    'Esc ended the game and the page shows its complete report');
}

async function run() {
  const port = await serve(0);
  const url = `http://127.0.0.1:${port}/index.html`;
  const browser = startChromium(chromium);
  let tools;
  try {
    tools = await connect(browser, onPageEvent);
    await tools.send('Runtime.enable');
    await tools.send('Page.enable');
    await tools.send('Network.enable');
    await tools.send('Emulation.setDeviceMetricsOverride',
      { width: 640, height: 480, deviceScaleFactor: 1, mobile: false });

    await tools.send('Page.navigate', { url });
    await waitFor('the page to run the game', () => tools.evaluate(running()).catch(() => false));
    await waitFor('the service worker to control the page', () =>
      tools.evaluate('navigator.serviceWorker.controller !== null'));
    const firstVersion = await waitFor('the files kept', () => tools.evaluate(workerVersion));
    check(true, `loaded once online; the service worker keeps the files as ${firstVersion}`);
    // Of the two programs only the one this browser runs (it has WebAssembly SIMD) is kept.
    const kept = await tools.evaluate(`caches.open(${JSON.stringify(firstVersion)})
      .then((c) => c.keys()).then((k) => k.map((r) => new URL(r.url).pathname.split('/').pop())
        .filter((n) => /^tevrolin(-plain)?\\.(js|wasm)$/.test(n)).sort().join(' '))`);
    check(kept === 'tevrolin.js tevrolin.wasm',
      `the service worker keeps this browser's program only (${kept})`);
    const favicon = served.find((r) => r.url.endsWith('/favicon.ico'));
    check(favicon && favicon.status === 200, 'the favicon is there');
    const manifest = await tools.send('Page.getAppManifest');
    const parsed = JSON.parse(manifest.data || '{}');
    const sizes = (parsed.icons || []).map((i) => i.sizes).join(' ');
    check(manifest.errors.length === 0 && parsed.display === 'fullscreen' &&
      parsed.orientation === 'landscape' && sizes === '192x192 512x512',
      `the manifest: ${manifest.errors.length} errors, display ${parsed.display}, ` +
      `${parsed.orientation}, icons ${sizes}`);
    for (const icon of parsed.icons || []) {
      const r = served.find((s) => s.url.endsWith('/' + icon.src));
      check(r && r.status === 200, `the icon ${icon.src} is served`);
    }

    // The network gone: the server stopped and the browser offline.
    await stopServing();
    await tools.send('Network.emulateNetworkConditions',
      { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    requests.fromWorker = 0;
    requests.fromNetwork = [];
    await reload(tools);
    check(requests.fromNetwork.length === 0 && requests.fromWorker >= 5,
      `reloaded offline: ${requests.fromWorker} files from the service worker, ` +
      `${requests.fromNetwork.length} from the network`);
    await play(tools);

    // A changed build served on the same address; the first reload finds it, the second runs it.
    folder = secondBuild;
    await serve(port);
    await tools.send('Network.emulateNetworkConditions',
      { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await reload(tools);
    await waitFor('the new version kept', async () => {
      const v = await tools.evaluate(workerVersion);
      return v !== firstVersion && !v.includes(firstVersion) && v;
    }, 30000).catch(() => null);
    await reload(tools);
    const build = await tools.evaluate(
      `(document.querySelector('meta[name="tevrolin-build"]') || {}).content || 'first'`);
    const secondVersion = await tools.evaluate(workerVersion);
    check(build === 'second' && secondVersion !== firstVersion,
      `after two reloads the ${build} build runs, kept as ${secondVersion}`);
    check(requests.failed.length === 0, `no request failed${requests.failed.length ? ': ' +
      requests.failed.join(', ') : ''}`);
  } finally {
    if (tools) {
      await Promise.race([tools.send('Browser.close').catch(() => null), sleep(2000)]);
      tools.socket.close();
    }
    for (const [signal, waitMs] of [[null, 3000], ['SIGTERM', 5000], ['SIGKILL', 5000]]) {
      if (browser.child.exitCode !== null || browser.child.signalCode !== null) {
        break;
      }
      if (signal) {
        browser.child.kill(signal);
      }
      for (let t = 0; t < waitMs && browser.child.exitCode === null &&
        browser.child.signalCode === null; t += 50) {
        await sleep(50);
      }
    }
    fs.rmSync(browser.profile, { recursive: true, force: true });
    for (const s of sockets) {
      s.destroy();
    }
    server.close();
  }
}

run().then(() => {
  if (failures.length) {
    console.log(`${failures.length} check(s) of the installed page failed`);
    process.exit(1);
  }
  console.log('the page plays offline and updates');
}, (error) => {
  console.log('FAIL  ' + error.message);
  process.exit(1);
});
