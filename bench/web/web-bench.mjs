// Measures the browser build on 127.0.0.1 (a benchmark, not a test): bytes transferred, raw and
// gzip; time from navigation to the first frame and to the main menu; frame intervals over 20 s in
// a dense level; the wasm heap at its largest. Prints each figure beside its goal.
//   node bench/web/web-bench.mjs [--level W:L] [--seconds N] [--dpr D] [--size WxH] [--unthrottled]
//                                [--rounds N] [--window S] [--only-reference]
// The phone is emulated (390 x 844 CSS pixels at device scale 3 unless --dpr says otherwise); WebGL
// runs on the CPU (SwiftShader) where the machine has no GPU, which bounds the frame rate. --size
// fixes the canvas's backing store (the page's ?size=), to tell filling pixels from the rest;
// --unthrottled lets frames come as fast as they are done instead of at the display's 60 Hz, so
// the intervals show what a frame costs rather than how many display refreshes it missed. A 3 s
// trace after the intervals splits a frame's time: the page's animation-frame callback (the
// program and its WebGL calls) and the GPU process's buffer swap, where the software WebGL
// draws the frame's pixels and the compositor puts the page together.
// Then, beside the reference page bench/web/reference.html (the leanest WebGL drawing of one
// background and 466 quads, on a canvas of the game's size), in rounds that take turns, at device
// scale 1 and 3: the main-thread time of a frame's work and the WebGL calls a frame, as ratios to
// the reference's with their spread over the rounds (--rounds N, default 3; --window S seconds
// each, default 4).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, openPage, PHONE, waitForScenes } from '../../web/tests/browser.mjs';
import { dist, serveGame, sleep } from '../../web/tests/game.mjs';
import { pathToFileURL } from 'node:url';

const args = process.argv.slice(2);
const option = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const denseLevel = option('--level', '1:300');
const seconds = Number(option('--seconds', '20'));
const size = option('--size', '');
const phone = { ...PHONE, deviceScaleFactor: Number(option('--dpr', PHONE.deviceScaleFactor)) };
const MB = 1024 * 1024;
const rounds = Number(option('--rounds', '3'));
const window_ = Number(option('--window', '4'));
const referencePage = pathToFileURL(path.join(path.dirname(new URL(import.meta.url).pathname), 'reference.html')).href;

function distBytes() {
  let raw = 0;
  let gzip = 0;
  let brotli = 0;
  // The site's files; their precompressed .gz and .br copies are not counted again.
  for (const entry of fs.readdirSync(dist, { recursive: true, withFileTypes: true })) {
    if (entry.isFile() && entry.name.endsWith('.br')) brotli += fs.statSync(path.join(entry.path, entry.name)).size;
    if (!entry.isFile() || /\.(gz|br)$/.test(entry.name)) continue;
    const bytes = fs.readFileSync(path.join(entry.path, entry.name));
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, gzip, brotli };
}

async function transferred(page, url) {
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', (event) => (bytes += event.encodedDataLength));
  await page.goto(url);
  return { cdp, bytes: () => bytes };
}

// Mean duration (ms) and count of the trace's complete events of each name.
async function traceFrames(page) {
  const file = path.join(profile, 'trace.json');
  await page.tracing.start({ path: file, categories: ['gpu', 'viz', 'devtools.timeline'] });
  await sleep(3000);
  await page.tracing.stop();
  const spans = {};
  for (const event of JSON.parse(fs.readFileSync(file, 'utf8')).traceEvents) {
    if (event.ph !== 'X' || !event.dur) continue;
    const span = (spans[event.name] ||= { count: 0, ms: 0 });
    span.count += 1;
    span.ms += event.dur / 1000;
  }
  const mean = (name) => (spans[name] ? `${(spans[name].ms / spans[name].count).toFixed(1)} ms x ${spans[name].count}` : '-');
  return { callback: mean('FireAnimationFrame'), swap: mean('SkiaOutputSurfaceImplOnGpu::SwapBuffers') };
}

// Counts every WebGL call the page makes, by name (installed before the page's own scripts).
function countWebGlCalls() {
  window.webglCalls = {};
  for (const type of [self.WebGLRenderingContext, self.WebGL2RenderingContext]) {
    if (!type) continue;
    for (const name of Object.getOwnPropertyNames(type.prototype)) {
      const descriptor = Object.getOwnPropertyDescriptor(type.prototype, name);
      if (typeof descriptor.value !== 'function' || name === 'constructor') continue;
      const call = descriptor.value;
      type.prototype[name] = function (...args) {
        window.webglCalls[name] = (window.webglCalls[name] || 0) + 1;
        return call.apply(this, args);
      };
    }
  }
}

// Main-thread ms of work per frame over `seconds`, from the page's running totals (busyMs, frames),
// and the frames a second: a page whose frames the software GPU cannot keep up with gets fewer.
async function busyPerFrame(page, totals, seconds) {
  const before = await page.evaluate(totals);
  const start = Date.now();
  await sleep(seconds * 1000);
  const after = await page.evaluate(totals);
  const frames = Math.max(1, after[1] - before[1]);
  return { ms: (after[0] - before[0]) / frames, fps: (frames * 1000) / (Date.now() - start) };
}

// WebGL calls per frame over `seconds`: all calls, and each kind of call.
async function callsPerFrame(page, totals, seconds) {
  const snapshot = async () => [await page.evaluate(() => ({ ...window.webglCalls })), (await page.evaluate(totals))[1]];
  const [before, framesBefore] = await snapshot();
  await sleep(seconds * 1000);
  const [after, framesAfter] = await snapshot();
  const frames = Math.max(1, framesAfter - framesBefore);
  const perName = Object.entries(after).map(([name, n]) => [name, (n - (before[name] || 0)) / frames]);
  const total = perName.reduce((sum, [, n]) => sum + n, 0);
  const top = perName.filter(([, n]) => n > 0.05).sort((a, b) => b[1] - a[1]).map(([name, n]) => `${name} ${n.toFixed(1)}`);
  return { total, top: top.join(', ') };
}

const gameTotals = () => [window.popcomb.busyMs, window.popcomb.frames];
const referenceTotals = () => [window.reference.busyMs, window.reference.frames];

// The dense level in a fresh page at `dpr`, once its loading screen is over; its canvas's size.
async function openLevel(browser, origin, dpr, counting) {
  const { page } = await openPage(browser, { ...PHONE, deviceScaleFactor: dpr });
  if (counting) await page.evaluateOnNewDocument(countWebGlCalls);
  await page.goto(`${origin}/games/popcomb/?level=${denseLevel}`);
  await waitForScenes(page, 1, 60000);
  await sleep(3000);
  const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  return { page, canvas };
}

async function openReference(browser, dpr, canvas, counting) {
  const { page } = await openPage(browser, { ...PHONE, deviceScaleFactor: dpr });
  if (counting) await page.evaluateOnNewDocument(countWebGlCalls);
  await page.goto(`${referencePage}?w=${canvas[0]}&h=${canvas[1]}`);
  await page.waitForFunction(() => window.reference && window.reference.frames > 30);
  return page;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}
const spread = (values) => `${Math.min(...values).toFixed(2)}-${Math.max(...values).toFixed(2)}`;

// Per device scale: rounds in turn (reference, then game), then one counting page of each.
async function besideTheReference(browser, origin) {
  console.log(`\nbeside the reference page (${rounds} rounds of ${window_} s, taking turns; level ${denseLevel}; load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')})`);
  for (const dpr of [1, 3]) {
    const game = [], reference = [], ratios = [], gameFps = [], referenceFps = [];
    let canvas = null;
    for (let round = 0; round < rounds; ++round) {
      const level = await openLevel(browser, origin, dpr, false);
      canvas = level.canvas;
      const referencePageOpen = await openReference(browser, dpr, canvas, false);
      const r = await busyPerFrame(referencePageOpen, referenceTotals, window_);
      await referencePageOpen.close();
      const g = await busyPerFrame(level.page, gameTotals, window_);
      await level.page.close();
      reference.push(r.ms);
      game.push(g.ms);
      referenceFps.push(r.fps);
      gameFps.push(g.fps);
      ratios.push(g.ms / r.ms);
    }
    const countedLevel = await openLevel(browser, origin, dpr, true);
    const gameCalls = await callsPerFrame(countedLevel.page, gameTotals, 2);
    await countedLevel.page.close();
    const countedReference = await openReference(browser, dpr, canvas, true);
    const referenceCalls = await callsPerFrame(countedReference, referenceTotals, 2);
    await countedReference.close();
    console.log(`dpr ${dpr}, canvas ${canvas[0]} x ${canvas[1]}:`);
    console.log(`  main-thread ms per frame: game ${median(game).toFixed(3)} (${spread(game)}), reference ${median(reference).toFixed(3)} (${spread(reference)})`);
    console.log(`  frames a second: game ${median(gameFps).toFixed(0)}, reference ${median(referenceFps).toFixed(0)}`);
    console.log(`  game / reference: median ${median(ratios).toFixed(2)} (spread ${spread(ratios)})   goal <= 1.2`);
    console.log(`  WebGL calls per frame: game ${gameCalls.total.toFixed(1)} (${gameCalls.top}), reference ${referenceCalls.total.toFixed(1)}   goal <= 20`);
  }
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'popcomb-bench-'));
const { server, origin } = await serveGame();
const unthrottled = args.includes('--unthrottled') ? ['--disable-gpu-vsync', '--disable-frame-rate-limit'] : [];
const browser = await launch(profile, unthrottled);
try {
  if (!args.includes('--only-reference')) await measureSite();
  await besideTheReference(browser, origin);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

// Sizes, start-up, frame intervals in the dense level, the heap.
async function measureSite() {
  const sizes = distBytes();
  const { page } = await openPage(browser, phone);
  const network = await transferred(page, origin + '/games/popcomb/');
  await waitForScenes(page, 2, 60000);
  const start = await page.evaluate(() => window.popcomb.sceneTimes);
  await sleep(1000);
  const loadBytes = network.bytes();
  await page.close();

  const { page: level } = await openPage(browser, phone);
  await level.goto(`${origin}/games/popcomb/?level=${denseLevel}${size ? `&size=${size}` : ''}`);
  await waitForScenes(level, 1, 60000);
  await sleep(3000); // the game loading screen, then the level
  const busyBefore = await level.evaluate(() => [window.popcomb.busyMs, window.popcomb.frames]);
  const intervals = await level.evaluate(
    (ms) =>
      new Promise((resolve) => {
        const times = [];
        const tick = (now) => {
          times.push(now);
          if (now - times[0] < ms) requestAnimationFrame(tick);
          else resolve(times.slice(1).map((t, i) => t - times[i]));
        };
        requestAnimationFrame(tick);
      }),
    seconds * 1000
  );
  const heap = await level.evaluate(() => window.Module.HEAP8.buffer.byteLength);
  const busyAfter = await level.evaluate(() => [window.popcomb.busyMs, window.popcomb.frames]);
  const busyPerFrame = (busyAfter[0] - busyBefore[0]) / Math.max(1, busyAfter[1] - busyBefore[1]);
  const trace = await traceFrames(level);
  const afterFirstSecond = [];
  let elapsed = 0;
  for (const interval of intervals) {
    elapsed += interval;
    if (elapsed > 1000) afterFirstSecond.push(interval);
  }
  const sorted = [...afterFirstSecond].sort((a, b) => a - b);
  const median = percentile(sorted, 0.5);
  const over33 = afterFirstSecond.filter((t) => t > 33).length;

  const rows = [
    ['dist/ raw', `${(sizes.raw / MB).toFixed(2)} MB`, ''],
    ['dist/ gzip', `${(sizes.gzip / MB).toFixed(2)} MB`, '<= 5 MB'],
    ['dist/ brotli (the precompressed .br copies)', `${(sizes.brotli / MB).toFixed(2)} MB`, ''],
    ['transferred (no gzip from the server)', `${(loadBytes / MB).toFixed(2)} MB`, ''],
    ['navigation -> first frame', `${start[1].toFixed(0)} ms`, ''],
    ['navigation -> main menu', `${start[2].toFixed(0)} ms`, '<= 2000 ms'],
    [`frames in level ${denseLevel} over ${seconds} s`, String(intervals.length), size ? `(${size} backing store)` : ''],
    ['median frame rate', `${(1000 / median).toFixed(1)} fps`, '>= 58 fps'],
    ['frame interval p99 / max', `${percentile(sorted, 0.99).toFixed(1)} / ${sorted.at(-1).toFixed(1)} ms`, ''],
    ['frames over 33 ms after the first second', String(over33), '0'],
    ['time in the program per frame (mean)', `${busyPerFrame.toFixed(1)} ms`, ''],
    ['trace: animation-frame callback (mean x n)', trace.callback, ''],
    ['trace: GPU process swap (SwiftShader draws)', trace.swap, ''],
    ['wasm heap (largest; it only grows)', `${(heap / MB).toFixed(0)} MB`, '<= 256 MB'],
  ];
  for (const [name, value, goal] of rows) console.log(`${name.padEnd(44)} ${value.padStart(14)}   ${goal}`);
  await level.close();
}
