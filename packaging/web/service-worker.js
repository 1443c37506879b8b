// Keeps the page's files so that a page loaded once plays with the network gone. The file
// list below, each file with the SHA-256 of its content, is written by scripts/package-web:
// a new build changes this script, the browser installs it beside the old one, and it fetches
// the new files, checks each against its hash and keeps them under a cache named by the
// whole list; the old cache goes once the new one is complete, so a version is never mixed.
'use strict';

// scripts/package-web puts the list and its own hash in place of these two.
const FILES = {};
const VERSION = 'tevrolin-unpackaged';

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// The page registers this worker as service-worker.js?program=NAME, NAME the program its
// browser runs (tevrolin with WebAssembly SIMD, tevrolin-plain without): the other program's
// script and wasm are not kept. Any other NAME, or none, keeps both.
const PROGRAMS = ['tevrolin', 'tevrolin-plain'];
const PROGRAM = new URL(self.location.href).searchParams.get('program');
function usedHere(name) {
  const file = /^(tevrolin(?:-plain)?)\.(?:js|wasm)$/.exec(name);
  return !file || !PROGRAMS.includes(PROGRAM) || file[1] === PROGRAM;
}

// Fetches every file past the browser's HTTP cache and keeps it only when its content is the
// one this version names.
async function keepFiles() {
  const cache = await caches.open(VERSION);
  for (const [name, hash] of Object.entries(FILES)) {
    if (!usedHere(name)) {
      continue;
    }
    const response = await fetch(new Request(name, { cache: 'no-store' }));
    if (!response.ok) {
      throw new Error(name + ': ' + response.status);
    }
    const body = await response.clone().arrayBuffer();
    if ((await sha256(body)) !== hash) {
      throw new Error(name + ' is not the file of this version');
    }
    await cache.put(new URL(name, self.registration.scope).href, response);
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(keepFiles().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== VERSION && name.startsWith('tevrolin-')) {
        await caches.delete(name);
      }
    }
    await self.clients.claim();
  })());
});

// The page's files come from this version's cache; anything else, and a file missing from
// the cache, from the network.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) {
    return;
  }
  const scope = new URL(self.registration.scope);
  let key = url.origin + url.pathname;
  if (key === scope.href) {
    key = new URL('index.html', scope).href;
  }
  event.respondWith((async () => {
    const cache = await caches.open(VERSION);
    return (await cache.match(key)) || fetch(event.request);
  })());
});
