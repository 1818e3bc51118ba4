// Canvas pixels: the main menu and a level frame in the browser against the desktop's headless
// screenshot of the same frame. The two renderers differ (SDL's software renderer, WebGL), so
// edges of scaled and rotated sprites may round apart; the metric allows that and nothing more:
// the mean absolute difference over all channels, and the share of pixels where some channel is
// off by more than 48 (a wrong sprite, colour or position shows up as a large share).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, openPage } from './browser.mjs';
import { root, serveGame } from './game.mjs';

const desktop = process.env.POPCOMB_DESKTOP || path.join(root, 'build/popcomb');
const SIZE = { width: 720, height: 1280 };
const MAX_MEAN_DIFFERENCE = 4;
const MAX_FAR_OFF_SHARE = 0.04;

const frames = [
  { name: 'main menu', frames: 300, extra: [] },
  { name: 'a level', frames: 240, extra: ['--level', '1:5'] },
];

function desktopShot(scratch, frame) {
  const file = path.join(scratch, frame.name.replace(/\W/g, '_') + '.png');
  execFileSync(desktop, [
    '--headless', '--seed', '3', '--frames', String(frame.frames), '--size', `${SIZE.width}x${SIZE.height}`,
    '--data-dir', path.join(scratch, 'data-' + frame.frames), '--screenshot', file, ...frame.extra,
  ], { env: { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'dummy' }, stdio: 'ignore' });
  return fs.readFileSync(file).toString('base64');
}

async function browserShot(browser, origin, frame) {
  const { page, record } = await openPage(browser, { ...SIZE, deviceScaleFactor: 1 });
  const query = new URLSearchParams({
    seed: '3', frames: String(frame.frames), size: `${SIZE.width}x${SIZE.height}`, input: '/fixtures/no_input.txt',
  });
  if (frame.extra.length) query.set('level', frame.extra[1]);
  await page.goto(`${origin}/games/popcomb/?${query}`);
  await page.waitForFunction(() => window.popcomb && window.popcomb.stopped === 'frames', { timeout: 120000 });
  const shot = await page.screenshot({ encoding: 'base64' });
  assert.deepEqual(record.errors, []);
  return { page, shot };
}

// Decodes both PNGs in the page and compares them.
async function compare(page, expected, actual) {
  return page.evaluate(async (a, b) => {
    const pixels = async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [left, right] = [await pixels(a), await pixels(b)];
    if (left.width !== right.width || left.height !== right.height)
      return { size: [left.width, left.height, right.width, right.height] };
    let sum = 0;
    let farOff = 0;
    for (let i = 0; i < left.data.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; c++) {
        const d = Math.abs(left.data[i + c] - right.data[i + c]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 48) farOff += 1;
    }
    const count = left.width * left.height;
    return { mean: sum / (count * 3), farOffShare: farOff / count };
  }, expected, actual);
}

test('the browser draws the frames the desktop draws', async (t) => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'popcomb-pixels-'));
  const { server, origin } = await serveGame();
  const browser = await launch(path.join(scratch, 'profile'));
  t.after(async () => {
    await browser.close();
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  });
  for (const frame of frames) {
    await t.test(frame.name, { todo: frame.todo }, async () => {
      const expected = desktopShot(scratch, frame);
      const { page, shot } = await browserShot(browser, origin, frame);
      if (process.env.POPCOMB_PIXELS_KEEP) {
        fs.writeFileSync(path.join(process.env.POPCOMB_PIXELS_KEEP, frame.frames + '-desktop.png'), expected, 'base64');
        fs.writeFileSync(path.join(process.env.POPCOMB_PIXELS_KEEP, frame.frames + '-browser.png'), shot, 'base64');
      }
      const result = await compare(page, expected, shot);
      await page.close();
      t.diagnostic(`${frame.name}: ${JSON.stringify(result)}`);
      assert.equal(result.size, undefined, 'the same size');
      assert.ok(result.mean <= MAX_MEAN_DIFFERENCE, `mean difference ${result.mean}`);
      assert.ok(result.farOffShare <= MAX_FAR_OFF_SHARE, `far-off share ${result.farOffShare}`);
    });
  }
});
