// The offline worker: keeps every file of one build in a cache named by the build's hash and
// answers from it. A new build installs beside the running one and takes over only once every page
// of the old one is closed (no skipWaiting, no clients.claim), so a running game never gets files
// of another build; the next start is the new build. The saved progress lives in IndexedDB, which
// this worker never opens.
'use strict';
const build = self.popcombBuild;
const scope = self.registration.scope;
const CACHE_PREFIX = 'popcomb ' + scope + ' ';
const CACHE = CACHE_PREFIX + build.hash;
const PAGE = new URL('index.html', scope).href;
const FILES = new Set([...build.files, 'build.js'].map((name) => new URL(name, scope).href));

self.addEventListener('install', (event) => {
  // Straight from the network: a file the HTTP cache kept from another build must not slip in.
  event.waitUntil(
    caches.open(CACHE).then((cache) =>
      Promise.all(
        [...FILES].map(async (url) => {
          const response = await fetch(url, { cache: 'no-cache' });
          if (!response.ok) throw new Error(url + ': ' + response.status);
          await cache.put(url, response);
        })
      )
    )
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(names.filter((n) => n.startsWith(CACHE_PREFIX) && n !== CACHE).map((n) => caches.delete(n)))
      )
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  let key = url.href;
  if (request.mode === 'navigate' && (key === scope || key === PAGE)) key = PAGE;
  if (!FILES.has(key)) return; // test fixtures, input scripts: the network as usual
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) => cache.match(key))
      .then((cached) => cached || fetch(request))
  );
});
