// The serve script answers as a real host: types, cache headers, the precompressed copy the
// request accepts, the sub-path, and nothing outside the site.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { dist } from './game.mjs';
import { PREFIX, copySite, serveSite } from './site.mjs';

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http
      .get(url, { headers }, (response) => {
        const chunks = [];
        response.on('data', (chunk) => chunks.push(chunk));
        response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
      })
      .on('error', reject);
  });
}

const build = JSON.parse(fs.readFileSync(path.join(dist, 'build.js'), 'utf8').replace(/^[^{]*|;\s*$/g, ''));
const wasm = build.program['popcomb.wasm'].url;
const bytes = (name) => fs.readFileSync(path.join(dist, name));

test('serve.py', async (t) => {
  const server = await serveSite(dist);
  t.after(() => server.stop());
  const origin = new URL(server.url).origin;
  const cases = [
    { path: wasm, accept: 'gzip, deflate, br', type: 'application/wasm', cache: 'immutable', encoding: 'br', body: wasm + '.br' },
    { path: wasm, accept: 'gzip, deflate', type: 'application/wasm', cache: 'immutable', encoding: 'gzip', body: wasm + '.gz' },
    { path: wasm, accept: 'br;q=0, gzip', type: 'application/wasm', cache: 'immutable', encoding: 'gzip', body: wasm + '.gz' },
    { path: wasm, accept: undefined, type: 'application/wasm', cache: 'immutable', encoding: undefined, body: wasm },
    { path: '', accept: 'gzip', type: 'text/html; charset=utf-8', cache: 'no-cache', encoding: 'gzip', body: 'index.html.gz' },
    { path: 'sw.js', accept: undefined, type: 'text/javascript; charset=utf-8', cache: 'no-cache', encoding: undefined, body: 'sw.js' },
    { path: 'manifest.webmanifest', accept: 'br', type: 'application/manifest+json', cache: 'no-cache', encoding: 'br', body: 'manifest.webmanifest.br' },
    { path: 'icons/popcomb-512.png', accept: 'gzip, br', type: 'image/png', cache: 'no-cache', encoding: undefined, body: 'icons/popcomb-512.png' },
  ];
  for (const c of cases) {
    const response = await get(origin + PREFIX + c.path, c.accept ? { 'Accept-Encoding': c.accept } : {});
    const seen = {
      status: response.status,
      type: response.headers['content-type'],
      cache: response.headers['cache-control'].includes('immutable') ? 'immutable' : response.headers['cache-control'],
      encoding: response.headers['content-encoding'],
      same: Buffer.compare(response.body, bytes(c.body)) === 0,
    };
    assert.deepEqual(seen, { status: 200, type: c.type, cache: c.cache, encoding: c.encoding, same: true }, `${c.path} (${c.accept})`);
  }

  const first = await get(origin + PREFIX + 'page.js');
  assert.equal((await get(origin + PREFIX + 'page.js', { 'If-None-Match': first.headers.etag })).status, 304);
  const moved = await get(origin + PREFIX.replace(/\/$/, ''));
  assert.deepEqual([moved.status, moved.headers.location], [301, PREFIX]);
  for (const outside of ['/index.html', PREFIX + '..%2f..%2fetc/passwd', PREFIX + '%2e%2e/%2e%2e/web.sh', PREFIX + 'missing.js']) {
    assert.equal((await get(origin + outside)).status, 404, outside);
  }
});

test('serve.py tags a file by its content: a rebuild that rewrites it unchanged still answers 304', async (t) => {
  const copy = copySite();
  const server = await serveSite(copy.site);
  t.after(async () => {
    await server.stop();
    fs.rmSync(copy.folder, { recursive: true, force: true });
  });
  const url = server.url + 'page.css';
  const file = path.join(copy.site, 'page.css');
  const first = await get(url);
  // Written again with the same bytes, as the assembler does on every build, a second later.
  fs.writeFileSync(file, fs.readFileSync(file));
  const later = new Date(Date.now() + 2000);
  fs.utimesSync(file, later, later);
  const again = await get(url, { 'If-None-Match': first.headers.etag });
  assert.equal(again.status, 304, 'the same content keeps its tag');
  fs.appendFileSync(file, '\n/* changed */\n');
  const changed = await get(url, { 'If-None-Match': first.headers.etag });
  assert.equal(changed.status, 200, 'new content has a new tag');
  assert.notEqual(changed.headers.etag, first.headers.etag);
});

// One raw request on its own connection: the status line's code, or 'closed' when none came.
function rawStatus(port, request) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1', () => socket.write(request));
    let answer = '';
    socket.on('data', (chunk) => (answer += chunk));
    socket.on('close', () => resolve(/^HTTP\/1\.[01] (\d+)/.exec(answer)?.[1] ?? 'closed'));
    socket.on('error', () => {});
    socket.setTimeout(5000, () => socket.destroy());
  });
}

const threadsOf = (pid) => Number(/Threads:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

test('serve.py on a network: no link out of the site, an answer to every odd request, a bound on idle connections', async (t) => {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'popcomb-serve-'));
  t.after(() => fs.rmSync(site, { recursive: true, force: true }));
  fs.writeFileSync(path.join(site, 'index.html'), '<p>index</p>');
  fs.writeFileSync(path.join(site, 'leak.css'), 'p {}');
  fs.symlinkSync('/etc/passwd', path.join(site, 'leak.css.br'));
  fs.symlinkSync('/etc', path.join(site, 'etc'));
  fs.symlinkSync('index.html', path.join(site, 'home.html'));
  const server = await serveSite(site, 0, { flags: ['--idle-seconds', '1'] });
  t.after(() => server.stop());
  const origin = new URL(server.url).origin;

  const leak = await get(origin + PREFIX + 'leak.css', { 'Accept-Encoding': 'br' });
  assert.deepEqual([leak.status, leak.headers['content-encoding'], String(leak.body)], [200, undefined, 'p {}']);
  assert.equal((await get(origin + PREFIX + 'etc/passwd')).status, 404);
  assert.equal(String((await get(origin + PREFIX + 'home.html')).body), '<p>index</p>', 'a link inside the site is served');

  const host = 'Host: 127.0.0.1\r\nConnection: close\r\n';
  const cases = [
    { request: `GET ${PREFIX}index.html%00.js HTTP/1.1\r\n${host}\r\n`, status: '400' },
    { request: `GET ${PREFIX}${'a'.repeat(300)} HTTP/1.1\r\n${host}\r\n`, status: '404' },
    { request: `GET ${PREFIX}${'a/'.repeat(2000)}b HTTP/1.1\r\n${host}\r\n`, status: '404' },
    { request: `GET ${PREFIX}%ff%fe HTTP/1.1\r\n${host}\r\n`, status: '400' },
    { request: `GET ${PREFIX}leak.css HTTP/1.1\r\n${host}Accept-Encoding: br;q=1.2.3\r\n\r\n`, status: '200' },
    { request: `GET ${PREFIX}leak.css HTTP/1.1\r\n${host}Accept-Encoding: br;q=nan\r\n\r\n`, status: '200' },
  ];
  for (const c of cases) assert.equal(await rawStatus(server.port, c.request), c.status, JSON.stringify(c.request.slice(0, 60)));

  // Half-sent requests: a bounded number of threads serves them, each is closed when it has been
  // idle for the time-out, and then the server answers again.
  const idle = [];
  for (let i = 0; i < 300; ++i) {
    const socket = net.connect(server.port, '127.0.0.1', () => socket.write(`GET ${PREFIX} HTTP/1.1\r\nHost: 127.0.0.1\r\n`));
    socket.on('error', () => {});
    idle.push(socket);
  }
  t.after(() => idle.forEach((socket) => socket.destroy()));
  await sleep(500);
  assert.ok(threadsOf(server.pid) <= 70, `${threadsOf(server.pid)} threads`);
  await sleep(2500);
  assert.equal((await get(origin + PREFIX + 'index.html')).status, 200);
  assert.ok(threadsOf(server.pid) <= 70);
});
