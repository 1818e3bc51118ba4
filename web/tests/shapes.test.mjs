// Phone, tablet and long-screen shapes in the browser (headless chromium, touch): the whole design
// area at one scale, so a bubble (the launcher's) is as wide as it is tall; both bands beside it filled with the
// scene's art; and taps land on the menu card, a level row, the help page's play button, the pause
// button and the board. The pictures are kept in build-web/shapes/ to be looked at.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { openPage } from './browser.mjs';
import {
  AIM_UP, designBox, dist, gameInFreshBrowser, placeFixtureLevel, tap, waitForLog, waitForSteps,
} from './game.mjs';
import { bootToMenu, openFixtureLevel } from './site.mjs';

const SHAPES = [
  { width: 390, height: 844, deviceScaleFactor: 3 },
  { width: 360, height: 800, deviceScaleFactor: 3 },
  { width: 412, height: 915, deviceScaleFactor: 2.6 },
  { width: 768, height: 1024, deviceScaleFactor: 2 },
  { width: 1080, height: 2400, deviceScaleFactor: 1 },
];
const PAUSE = [660, 1125];
const PAUSE_RESUME = [360, 568];
const pictures = path.join(dist, '../shapes');

// The screenshot's pixels (RGBA) and the design area in them.
async function shot(page, file) {
  const png = await page.screenshot({ encoding: 'base64' });
  fs.writeFileSync(file, Buffer.from(png, 'base64'));
  const box = await designBox(page);
  return page.evaluate(
    async (data, box) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height).data;
      const ratio = image.width / innerWidth;
      const area = { left: box.left * ratio, top: box.top * ratio, width: box.width * ratio, height: box.height * ratio };
      const art = (x0, y0, x1, y1) => {
        if (x1 - x0 < 4 || y1 - y0 < 4) return null;
        let lit = 0;
        let all = 0;
        for (let y = Math.ceil(y0); y < Math.floor(y1); y += 2)
          for (let x = Math.ceil(x0); x < Math.floor(x1); x += 2) {
            const i = (y * image.width + x) * 4;
            lit += pixels[i] > 16 || pixels[i + 1] > 16 || pixels[i + 2] > 16 ? 1 : 0;
            all += 1;
          }
        return lit / all;
      };
      const tall = area.top > area.left;
      const bands = tall
        ? [art(0, 0, image.width, area.top), art(0, area.top + area.height, image.width, image.height)]
        : [art(0, 0, area.left, image.height), art(area.left + area.width, 0, image.width, image.height)];
      // The launcher's red bubble (design (360, 200), radius 31.5): the extent of its red pixels, its dark
      // outline included.
      const toPixel = (x, y) => [area.left + (x / 720) * area.width, area.top + (1 - y / 1280) * area.height];
      const [x0, y0] = toPixel(300, 245);
      const [x1, y1] = toPixel(420, 160);
      let minX = Infinity, maxX = -Infinity, minY = Infinity, maxY = -Infinity;
      for (let y = Math.floor(y0); y < y1; y++)
        for (let x = Math.floor(x0); x < x1; x++) {
          const i = (y * image.width + x) * 4;
          const [r, g, b] = [pixels[i], pixels[i + 1], pixels[i + 2]];
          if (r > 70 && g < 0.55 * r && b < 0.55 * r) {
            minX = Math.min(minX, x);
            maxX = Math.max(maxX, x);
            minY = Math.min(minY, y);
            maxY = Math.max(maxY, y);
          }
        }
      const bubble = maxX > minX ? { width: maxX - minX + 1, height: maxY - minY + 1 } : null;
      return { size: [image.width, image.height], area, bands, bubble };
    },
    png,
    box
  );
}

function expectBands(seen, what) {
  const [first, second] = seen.bands;
  assert.equal(first === null, second === null, `${what}: bands on both sides or on neither ${JSON.stringify(seen)}`);
  if (first !== null) assert.ok(first > 0.98 && second > 0.98, `${what}: art in both bands ${JSON.stringify(seen.bands)}`);
}

test('every screen shape: round bubbles, art in both bands, taps where they are drawn', async (t) => {
  const { browser, origin } = await gameInFreshBrowser(t);
  fs.mkdirSync(pictures, { recursive: true });
  for (const shape of SHAPES) {
    const name = `${shape.width}x${shape.height}@${shape.deviceScaleFactor}`;
    await t.test(name, async () => {
      const { page, record } = await openPage(browser, { ...shape, isMobile: true, hasTouch: true });
      await placeFixtureLevel(page);
      await bootToMenu(page, origin + '/games/popcomb/');
      expectBands(await shot(page, path.join(pictures, name + '-menu.png')), 'menu');

      await openFixtureLevel(page, record, { timeout: 10000 });
      const level = await shot(page, path.join(pictures, name + '-level.png'));
      expectBands(level, 'level');
      assert.ok(level.bubble, 'the board bubble is found');
      // Within 2 %, and the pixel each edge may round to (stretched, as before, it was 0.80 to 0.82).
      const { width, height } = level.bubble;
      assert.ok(Math.abs(width - height) <= 0.02 * height + 1, `a bubble ${JSON.stringify(level.bubble)} is round`);
      const expected = (63 * level.area.width) / 720;
      assert.ok(Math.abs(level.bubble.width - expected) < expected * 0.1, `drawn at the design scale ${JSON.stringify(level)}`);

      const from = record.logs.length;
      await tap(page, ...PAUSE);
      await waitForLog(record, 'paused clicked', { from, timeout: 10000 });
      await waitForSteps(page, 10);
      await tap(page, ...PAUSE_RESUME);
      await waitForSteps(page, 30);
      await tap(page, ...AIM_UP);
      await waitForLog(record, 'game win', { from, timeout: 10000 });
      assert.deepEqual(record.errors, []);
      await page.close();
    });
  }
});
