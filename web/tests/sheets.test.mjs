// A damaged sprite sheet in the browser build, which catches exceptions in the sheet reader only:
// the reader's fault is logged and the game starts without that sheet's frames.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, openPage, waitForScenes } from './browser.mjs';
import { serveGame, waitForLog } from './game.mjs';

// A frame without its "frame" rectangle: well-formed XML the reader refuses.
const DAMAGED = `<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>iap_item0.png</key><dict><key>offset</key><string>{0,0}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>`;

test('a damaged sprite sheet is logged and the game runs on', async (t) => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'popcomb-sheets-'));
  const { server, origin } = await serveGame();
  const browser = await launch(profile);
  t.after(async () => {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  });
  const { page, record } = await openPage(browser);
  await page.evaluateOnNewDocument((text) => {
    window.popcombSetup = (FS) => FS.writeFile('/resources/images/public/public.plist', text);
  }, DAMAGED);
  await page.goto(`${origin}/games/popcomb/`);
  await waitForLog(record, 'SpriteFrameCache: cannot parse "images/public/public.plist"');
  await waitForScenes(page, 2, 60000);
  assert.equal(await page.evaluate(() => window.popcomb.stopped), null);
  assert.deepEqual(record.errors.filter((e) => !/favicon/.test(e)), []);
});
