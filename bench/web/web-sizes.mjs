// What the browser build transfers, file by file and, inside the data pack, kind by kind of
// resource: raw, gzip (level 9) and brotli (best) bytes. A measuring script, not a test.
//   node bench/web/web-sizes.mjs [dist folder]
// Each resource is compressed on its own, so the kinds' gzip figures add up to a little more than
// the pack's own (one stream shares its window across neighbouring files).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { dist as defaultDist } from '../../web/tests/game.mjs';

const dist = process.argv[2] || defaultDist;

function compressed(bytes) {
  return {
    raw: bytes.length,
    gzip: zlib.gzipSync(bytes, { level: 9 }).length,
    brotli: zlib.brotliCompressSync(bytes, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }).length,
  };
}

function add(total, sizes) {
  for (const key of ['raw', 'gzip', 'brotli']) total[key] = (total[key] || 0) + sizes[key];
  total.count = (total.count || 0) + 1;
}

function kindOf(name) {
  if (/\.pvr\.ccz$|\.png$|\.plist$/.test(name)) return /\.plist$/.test(name) ? 'atlas frame lists' : 'textures';
  if (/^\/resources\/sounds\//.test(name)) return 'audio';
  if (/^\/resources\/fonts\//.test(name)) return 'fonts';
  if (/^\/resources\/levels\//.test(name)) return 'levels';
  if (name === '/resources/bub') return 'database';
  return 'other';
}

// The pack's table of contents is in the loader the file packager wrote into the program's JS.
function packEntries(files) {
  const js = files.find((f) => /^popcomb\..*\.js$/.test(f));
  const text = fs.readFileSync(path.join(dist, js), 'utf8');
  const match = text.match(/"files":(\[[^\]]*\])/);
  return JSON.parse(match[1]);
}

const kb = (n) => (n / 1000).toFixed(1).padStart(9);
const row = (name, s, extra = '') =>
  console.log(`${name.padEnd(44)} ${kb(s.raw)} ${kb(s.gzip)} ${kb(s.brotli)}  ${extra}`);
const header = (title) => console.log(`\n${title.padEnd(44)} ${'raw kB'.padStart(9)} ${'gzip kB'.padStart(9)} ${'br kB'.padStart(9)}`);

const files = fs
  .readdirSync(dist, { recursive: true })
  .filter((f) => fs.statSync(path.join(dist, f)).isFile() && !/\.(gz|br)$/.test(f))
  .sort();
header('file');
const all = {};
let dataFile;
for (const file of files) {
  const bytes = fs.readFileSync(path.join(dist, file));
  const sizes = compressed(bytes);
  add(all, sizes);
  row(file, sizes);
  if (/\.data$/.test(file)) dataFile = bytes;
}
row('all files', all, `(${all.gzip} bytes gzip)`);

header('inside the data pack');
const kinds = {};
const largest = [];
for (const entry of packEntries(files)) {
  const sizes = compressed(dataFile.subarray(entry.start, entry.end));
  add((kinds[kindOf(entry.filename)] ||= {}), sizes);
  largest.push([entry.filename, sizes]);
}
for (const [kind, sizes] of Object.entries(kinds).sort((a, b) => b[1].gzip - a[1].gzip)) {
  row(kind, sizes, `${sizes.count} files`);
}
header('largest resources');
for (const [name, sizes] of largest.sort((a, b) => b[1].gzip - a[1].gzip).slice(0, 16)) {
  row(name.replace('/resources/', ''), sizes);
}
