// Samples the main thread of the game in a dense level (chromium's CPU profiler) and prints where a
// frame's time goes: self and total time per function, per frame.
//   POPCOMB_WEB_DIST=build-web-prof/dist node bench/web/web-profile.mjs [--level W:L] [--dpr D] [--seconds N]
// Function names need a build linked with --profiling-funcs.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, openPage, PHONE, waitForScenes } from '../../web/tests/browser.mjs';
import { serveGame, sleep } from '../../web/tests/game.mjs';
import { pathToFileURL } from 'node:url';

const args = process.argv.slice(2);
const option = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const level = option('--level', '1:300');
const dpr = Number(option('--dpr', '3'));
const seconds = Number(option('--seconds', '8'));
const top = Number(option('--top', '40'));
const treeRoot = option('--tree', '');
const maxDepth = Number(option('--depth', '8'));
// --reference WxH profiles the reference page on a canvas of that size instead.
const reference = args.includes('--reference') ? option('--reference', '').split('x').map(Number) : null;
const referencePage = pathToFileURL(path.join(path.dirname(new URL(import.meta.url).pathname), 'reference.html')).href;
const totals = reference
  ? () => [window.reference.busyMs, window.reference.frames]
  : () => [window.popcomb.busyMs, window.popcomb.frames];

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'popcomb-profile-'));
const { server, origin } = await serveGame();
const browser = await launch(profile);
try {
  const { page } = await openPage(browser, { ...PHONE, deviceScaleFactor: dpr });
  if (reference) {
    await page.goto(`${referencePage}?w=${reference[0]}&h=${reference[1]}`);
    await page.waitForFunction(() => window.reference && window.reference.frames > 30);
  } else {
    await page.goto(`${origin}/games/popcomb/?level=${level}`);
    await waitForScenes(page, 1, 60000);
    await sleep(3000);
  }
  const cdp = await page.createCDPSession();
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 50 });
  const before = await page.evaluate(totals);
  await cdp.send('Profiler.start');
  await sleep(seconds * 1000);
  const { profile: samples } = await cdp.send('Profiler.stop');
  const after = await page.evaluate(totals);
  const frames = after[1] - before[1];
  report(samples, frames, (after[0] - before[0]) / frames);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

function report(samples, frames, busy) {
  const nodes = new Map(samples.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of samples.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const name = (n) => n.callFrame.functionName || `(${n.callFrame.url.split('/').pop()}:${n.callFrame.lineNumber})`;
  const self = new Map(), total = new Map();
  const deltas = samples.timeDeltas;
  for (let i = 0; i < samples.samples.length; ++i) {
    const ms = (deltas[i + 1] ?? 0) / 1000;
    let id = samples.samples[i];
    const leaf = nodes.get(id);
    self.set(name(leaf), (self.get(name(leaf)) || 0) + ms);
    const seen = new Set();
    while (id !== undefined) {
      const n = name(nodes.get(id));
      if (!seen.has(n)) total.set(n, (total.get(n) || 0) + ms), seen.add(n);
      id = parent.get(id);
    }
  }
  console.log(`${reference ? 'reference ' + reference.join('x') : 'level ' + level}, dpr ${dpr}, ${frames} frames, busy ${busy.toFixed(3)} ms a frame, load ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
  const print = (title, map) => {
    console.log(`\n${title} (us per frame)`);
    for (const [n, ms] of [...map].sort((a, b) => b[1] - a[1]).slice(0, top))
      console.log(`${((ms * 1000) / frames).toFixed(1).padStart(8)}  ${n}`);
  };
  print('self', self);
  print('total', total);
  if (treeRoot) printTree(samples, nodes, name, frames);
}

// The call tree under the first function named --tree, merged by name, in us per frame.
function printTree(samples, nodes, name, frames) {
  const time = new Map();
  for (let i = 0; i < samples.samples.length; ++i) {
    const id = samples.samples[i];
    time.set(id, (time.get(id) || 0) + (samples.timeDeltas[i + 1] ?? 0) / 1000);
  }
  const merged = (ids) => {
    const byName = new Map();
    for (const id of ids) {
      const n = nodes.get(id);
      const entry = byName.get(name(n)) || { ms: 0, children: [] };
      entry.ms += subtotal(id);
      entry.children.push(...(n.children || []));
      byName.set(name(n), entry);
    }
    return byName;
  };
  const memo = new Map();
  const subtotal = (id) => {
    if (memo.has(id)) return memo.get(id);
    const n = nodes.get(id);
    const ms = (time.get(id) || 0) + (n.children || []).reduce((sum, c) => sum + subtotal(c), 0);
    memo.set(id, ms);
    return ms;
  };
  const roots = samples.nodes.filter((n) => name(n) === treeRoot).map((n) => n.id);
  const walk = (ids, depth) => {
    for (const [n, entry] of [...merged(ids)].sort((a, b) => b[1].ms - a[1].ms)) {
      const us = (entry.ms * 1000) / frames;
      if (us < 1) continue;
      console.log(`${us.toFixed(1).padStart(8)}  ${'  '.repeat(depth)}${n.slice(0, 110)}`);
      if (depth < maxDepth) walk(entry.children, depth + 1);
    }
  };
  console.log(`\ntree under ${treeRoot} (us per frame)`);
  walk(roots, 0);
}
