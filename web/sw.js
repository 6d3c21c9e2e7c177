// The game's service worker: keeps this build's page, script, wasm (with
// its levels' part, bankday.deferred.wasm, and the rest of its glyph atlas,
// bankday.atlas) and manifest, so that after one visit the game starts and plays with no
// network, and moves to a new build whole, once every file of it is kept.
// The tools build (bankday-tools.js, .wasm and .deferred.wasm: ?autoplay, ?replay, ?debug,
// ?driver) is kept only once a page has loaded it, so a player never
// downloads it.
// The build fills in the names below (cmake/web_site.cmake).
'use strict';

const CACHE = '__BANKDAY_CACHE__';
const PAGE = '__BANKDAY_PAGE__';
// [address, SHA-256 of the file]; each address carries its file's hash, so
// one address always means the same bytes.
const FILES = __BANKDAY_FILES__;
// Kept when a page loads them, and carried over to a new build while unchanged.
const ON_DEMAND = __BANKDAY_ON_DEMAND__;
// How long a page load waits for the network before it starts from what is kept.
const PAGE_WAIT_MS = 3000;

const absolute = (url) => new URL(url, self.location).href;
const KEPT = new Set(FILES.map(([url]) => absolute(url)));
const WANTED = new Map(ON_DEMAND.map(([url, sha256]) => [absolute(url), sha256]));
const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
const delay = (ms) => new Promise((done) => setTimeout(() => done(null), ms));

// A file's bytes, checked against the build's hash before they are kept. The
// browser's cache usually holds it already (the page has just loaded it);
// a copy that does not match is fetched again from the server.
async function fetchChecked(url, sha256) {
  for (const cache of ['force-cache', 'reload']) {
    const response = await fetch(url, { cache, credentials: 'same-origin' });
    if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
    const body = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest('SHA-256', body)) === sha256) {
      return new Response(body, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } });
    }
  }
  throw new Error(`${url} is not the file this build was made with`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const [url, sha256] of FILES) {
      // A file an earlier build kept unchanged (same address) is not fetched again.
      const kept = await caches.match(url);
      await cache.put(url, kept || (await fetchChecked(url, sha256)));
    }
    for (const [url] of ON_DEMAND) {
      const kept = await caches.match(url);
      if (kept) await cache.put(url, kept);
    }
    // Pages already open have loaded everything they need: the new build
    // can take over at once, and the next page load is the new build.
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('bankday-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page: from the network when it answers in time (so a new build shows
// on the first visit after it is served: its files have new addresses),
// else the kept page of this build.
async function page(request) {
  const network = fetch(request);
  const answered = await Promise.race([network.then((r) => (r.ok ? r : null), () => null), delay(PAGE_WAIT_MS)]);
  if (answered) return answered;
  const kept = await (await caches.open(CACHE)).match(PAGE);
  return kept || network;
}

// A tools build file: the kept copy, else the network's, kept once its bytes
// are checked against the build's hash.
async function onDemand(request, sha256) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(request);
  if (kept) return kept;
  const response = await fetch(request);
  if (response.ok) {
    const copy = response.clone();
    copy.arrayBuffer().then(async (body) => {
      if (hex(await crypto.subtle.digest('SHA-256', body)) !== sha256) return;
      await cache.put(request, new Response(body, { headers: { 'Content-Type': copy.headers.get('Content-Type') || '' } }));
    }).catch(() => {});
  }
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (request.mode === 'navigate') {
    const start = url.origin === scope.origin && (url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html');
    if (start) event.respondWith(page(request));
    return;
  }
  if (WANTED.has(url.href)) {
    event.respondWith(onDemand(request, WANTED.get(url.href)));
    return;
  }
  if (!KEPT.has(url.href)) return;  // anything else goes to the network as usual
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request)).then((kept) => kept || fetch(request)));
});
