// Headless Chromium for the page's tests, driven over its DevTools protocol: started with a
// profile of its own, connected to its first page, and a client that sends commands and hands
// every event to the test that asked for it.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const WebSocket = require('ws');
const { waitFor } = require('./page_checks.js');

// The background-networking switches keep it from reaching out to a network there may not be;
// the sandbox is given up only where it cannot start, as root.
function startChromium(chromium, windowSize = '640,480') {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tevrolin-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--user-data-dir=' + profile, '--remote-debugging-port=0', '--window-size=' + windowSize,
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
  constructor(socket, onEvent) {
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
      } else if (msg.method) {
        onEvent(msg.method, msg.params);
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

// The client of the browser's first page; onEvent(method, params) gets every event.
async function connect(browser, onEvent) {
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
  return new DevTools(socket, onEvent);
}

module.exports = { startChromium, connect };
