// The offline worker: keeps every file of one build in a cache named by the build's hash and
// answers from it. A new build installs beside the running one, taking from the old build's cache
// every file whose content it already holds (the program's files, under names that carry their
// hash, mostly are), and downloading only the others. It takes over once every page of the old one
// is closed, or when the page asks for it from the main menu (update.js; never inside a level), so a
// running game never gets files of another build. The saved progress lives in IndexedDB, which this
// worker never opens.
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

async function matches(name, bytes) {
  return name === 'build.js'
    ? new TextDecoder().decode(bytes).includes('"hash": "' + build.hash + '"')
    : hex(await crypto.subtle.digest('SHA-256', bytes)) === build.files[name];
}

// The file with this build's content in an older build's cache, or null.
async function kept(url, name) {
  if (name === 'build.js') return null;
  const names = (await caches.keys()).filter((n) => n.startsWith(CACHE_PREFIX) && n !== CACHE);
  for (const old of names) {
    const response = await (await caches.open(old)).match(url);
    if (response && (await matches(name, await response.clone().arrayBuffer()))) return response;
  }
  return null;
}

// The file as this build made it: a host that already serves a newer build (or a broken copy)
// fails the install, and the browser tries again at a later start.
async function verified(name) {
  const url = new URL(name, scope).href;
  const copy = await kept(url, name);
  if (copy) return [url, copy];
  const response = await fetch(url, { cache: 'no-cache' });
  if (!response.ok) throw new Error(url + ': ' + response.status);
  if (!(await matches(name, await response.clone().arrayBuffer()))) throw new Error(url + ' is not of build ' + build.hash);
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

// The page asks from its main menu, at the player's tap, to switch to this build now.
self.addEventListener('message', (event) => {
  if (event.data && event.data.popcomb === 'switch') self.skipWaiting();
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
