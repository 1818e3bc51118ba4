// Driving the game in the page: taps in design points, waits on the game's own log lines.
import { launch } from './browser.mjs';
import { serve } from './server.mjs';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const dist = process.env.POPCOMB_WEB_DIST || path.join(root, 'build-web/dist');
export const DESIGN = { width: 720, height: 1280 };

// Design points of the main menu, the level list, the help page and the board.
export const CLASSIC = [612, 535];
export const LEVEL_ONE = [359, 1091];
export const HELP_PLAY = [570, 50];
export const AIM_UP = [360, 900];
// The main menu's cards and buttons fly in before they take touches.
export const MENU_SETTLE_STEPS = 120;

// Level 1 of world 1 becomes a board one shot up wins (or another fixture board).
export async function placeFixtureLevel(page, file = 'one_shot_level.xml') {
  const xml = fs.readFileSync(path.join(here, 'fixtures', file), 'utf8');
  await page.evaluateOnNewDocument((level) => {
    window.popcombSetup = (FS) => FS.writeFile('/resources/levels/world1/level_1.xml', level);
  }, xml);
}

// The page under a sub-path, as a static host may serve it, and the test fixtures beside it.
export function serveGame(more = {}) {
  return serve({ '/games/popcomb/': dist, '/fixtures/': path.join(here, 'fixtures'), ...more });
}

// The game served as serveGame serves it and a browser on a fresh profile; both are closed, and the
// profile removed, when the test `t` ends. `url` is the game's page.
export async function gameInFreshBrowser(t, more = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'popcomb-profile-'));
  const { server, origin } = await serveGame(more);
  const browser = await launch(profile);
  t.after(async () => {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  });
  return { browser, origin, url: origin + '/games/popcomb/' };
}

// Every file of the page's data folder and its bytes (an array of numbers), by its path there.
export async function dataFolderFiles(page) {
  return page.evaluate(() => {
    const FS = window.Module.FS;
    const out = {};
    const walk = (folder) => {
      for (const name of FS.readdir(folder)) {
        if (name === '.' || name === '..') continue;
        const full = folder + '/' + name;
        if (FS.isDir(FS.stat(full).mode)) walk(full);
        else out[full] = Array.from(FS.readFile(full));
      }
    };
    walk('/data');
    return out;
  });
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Where the design area lies on the page (CSS pixels): the whole of it, at one scale, centred in
// the canvas, with bands of the scene's art on the two other sides.
export async function designBox(page) {
  const canvas = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const scale = Math.min(canvas.width / DESIGN.width, canvas.height / DESIGN.height);
  const width = DESIGN.width * scale;
  const height = DESIGN.height * scale;
  return {
    left: canvas.left + (canvas.width - width) / 2,
    top: canvas.top + (canvas.height - height) / 2,
    width,
    height,
    scale,
  };
}

// A design point (origin bottom-left) on the page.
export function pagePoint(box, x, y) {
  return { x: box.left + (x / DESIGN.width) * box.width, y: box.top + (1 - y / DESIGN.height) * box.height };
}

// Touch events on the phone's screen: `steps` are [type, [[x, y, id], ...]] with design points
// (origin bottom-left) of the fingers still down after each event.
export async function touches(page, steps) {
  const box = await designBox(page);
  const toPage = ([x, y, id]) => ({ ...pagePoint(box, x, y), id });
  const cdp = await page.createCDPSession();
  for (const [type, fingers] of steps) {
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: fingers.map(toPage) });
    await sleep(50);
  }
  await cdp.detach();
}

// A tap at a design point.
export async function tap(page, x, y) {
  await touches(page, [
    ['touchStart', [[x, y, 0]]],
    ['touchEnd', []],
  ]);
}

// Resolves when the game has logged a line containing `text` (counting from `from`).
export async function waitForLog(record, text, { from = 0, timeout = 60000 } = {}) {
  const start = Date.now();
  for (;;) {
    const index = record.logs.findIndex((line, i) => i >= from && line.includes(text));
    if (index >= 0) return index;
    if (Date.now() - start > timeout) throw new Error(`no log line "${text}" within ${timeout} ms`);
    await sleep(50);
  }
}

// Waits until every write of the data folder has reached IndexedDB.
// Data written in a frame is copied when the frame ends, so two frames pass first.
export async function waitForSaved(page) {
  const frames = await page.evaluate(() => window.popcomb.frames);
  await page.waitForFunction((f) => window.popcomb.frames >= f + 2 && !window.popcomb.syncing, { timeout: 60000 }, frames);
}

// Waits until the game has run `steps` more logic steps (1/60 s each) than when called.
export async function waitForSteps(page, steps, timeout = 60000) {
  const start = await page.evaluate(() => window.popcomb.steps);
  await page.waitForFunction((target) => window.popcomb.steps >= target, { timeout, polling: 16 }, start + steps);
}
