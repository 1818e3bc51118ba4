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
const FILES = new Set([...Object.keys(build.files), 'build.js'].map((name) => new URL(name, scope).href));

function hex(buffer) {
  return [...new Uint8Array(buffer)].map((byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The file as this build made it: a host that already serves a newer build (or a broken copy)
// fails the install, and the browser tries again at a later start.
async function verified(name) {
  const url = new URL(name, scope).href;
  const response = await fetch(url, { cache: 'no-cache' });
  if (!response.ok) throw new Error(url + ': ' + response.status);
  const bytes = await response.clone().arrayBuffer();
  const matches =
    name === 'build.js'
      ? new TextDecoder().decode(bytes).includes('"hash": "' + build.hash + '"')
      : hex(await crypto.subtle.digest('SHA-256', bytes)) === build.files[name];
  if (!matches) throw new Error(url + ' is not of build ' + build.hash);
  return [url, response];
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    Promise.all([...Object.keys(build.files), 'build.js'].map(verified)).then(async (responses) => {
      const cache = await caches.open(CACHE);
      await Promise.all(responses.map(([url, response]) => cache.put(url, response)));
    })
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
