// The serve script answers as a real host: types, cache headers, the precompressed copy the
// request accepts, the sub-path, and nothing outside the site.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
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
