// A new build reaches a game that stays open: after a rebuild that changes only the page's style,
// the worker downloads that file and the build's own small files, nothing else; the notice waits
// while a level runs, shows on the main menu, and its tap restarts the page on the new build with
// the progress kept. The update check is the page's own (update.js, when the page comes back into
// view), not one awaited from the test: under puppeteer an awaited registration.update() can hang.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { launch, openPage } from './browser.mjs';
import { CLASSIC, HELP_PLAY, LEVEL_ONE, placeFixtureLevel, tap, waitForLog, waitForSteps } from './game.mjs';
import { PREFIX, bootToMenu, copySite, openLevelList, rebuild, serveSite, waitForMenu, winFixtureLevel } from './site.mjs';

const PAUSE = [660, 1125];
const PAUSE_HOME = [195, 568];
// What a rebuild that changed nothing but the style may download: the style and the build's own files.
const ALLOWED = new Set(['page.css', 'build.js', 'sw.js', 'index.html', '']);

const buildOf = (site) => JSON.parse(fs.readFileSync(path.join(site, 'build.js'), 'utf8').replace(/^[^{]*|;\s*$/g, ''));

async function noticeShown(page) {
  return page.$eval('#update', (e) => !e.hidden && getComputedStyle(e).display !== 'none');
}

test('an update while the game stays open: only what changed, offered on the menu, switched on a tap', async (t) => {
  const copy = copySite();
  const requests = [];
  const server = await serveSite(copy.site, 0, { requests });
  const browser = await launch(path.join(copy.folder, 'profile'));
  t.after(async () => {
    await browser.close();
    await server.stop();
    fs.rmSync(copy.folder, { recursive: true, force: true });
  });
  const url = server.url;
  const { page, record } = await openPage(browser);
  await placeFixtureLevel(page);
  await bootToMenu(page, url);
  await page.waitForFunction(() => navigator.serviceWorker.ready.then(() => true), { timeout: 60000 });
  // Controlled from the next load on.
  await page.reload();
  await waitForMenu(page);
  assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
  const firstBuild = await page.evaluate(() => window.popcombLoading.build);
  await winFixtureLevel(page, record);

  await page.reload();
  await waitForMenu(page);
  await tap(page, ...CLASSIC);
  await waitForLog(record, 'mUnlockMaxLevel:2', { from: record.logs.length - 40 });
  await waitForSteps(page, 48);
  let from = record.logs.length;
  await tap(page, ...LEVEL_ONE);
  await waitForLog(record, 'GameLibActivity: banner hidden', { from });
  await waitForSteps(page, 180);
  await tap(page, ...HELP_PLAY);
  await waitForLog(record, 'banner at the top', { from });
  await waitForSteps(page, 60);

  fs.appendFileSync(path.join(copy.shell, 'page.css'), '\n#notice { font-size: 17px; }\n');
  rebuild(copy);
  const newBuild = buildOf(copy.site).hash;
  assert.notEqual(newBuild, firstBuild);
  requests.length = 0;

  await t.test('the new build is installed during a level, downloading only what changed; no notice there', async () => {
    await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
    await page.waitForFunction(() => window.popcomb.updateReady, { timeout: 60000 });
    const downloaded = requests.filter((r) => r.status === 200).map((r) => r.path.slice(PREFIX.length));
    assert.ok(downloaded.includes('page.css'), JSON.stringify(requests));
    assert.deepEqual(downloaded.filter((name) => !ALLOWED.has(name)), [], JSON.stringify(requests));
    // The program's files, under unchanged hashed names, come from the old cache: not even asked for.
    assert.deepEqual(requests.filter((r) => /popcomb\.[0-9a-f]{16}\./.test(r.path)), [], JSON.stringify(requests));
    assert.equal(await noticeShown(page), false, 'never inside a level');
    assert.equal(await page.evaluate(() => window.popcombLoading.build), firstBuild, 'the level runs on');
  });

  await t.test('back on the main menu the notice shows, and its tap restarts on the new build', async () => {
    from = record.logs.length;
    await tap(page, ...PAUSE);
    await waitForLog(record, 'paused clicked', { from });
    await waitForSteps(page, 10);
    await tap(page, ...PAUSE_HOME);
    await waitForLog(record, 'banner at the bottom', { from });
    await page.waitForFunction(() => !document.getElementById('update').hidden, { timeout: 10000 });
    const text = await page.$eval('#update', (e) => e.textContent);
    assert.equal(text, 'A new version is ready — tap to restart');
    const box = await page.$eval('#update', (e) => {
      const r = e.getBoundingClientRect();
      return { bottom: r.bottom, height: r.height, width: r.width };
    });
    assert.ok(box.bottom <= 844 && box.height > 0 && box.width < 390, JSON.stringify(box));
    await Promise.all([page.waitForNavigation({ timeout: 60000 }), page.tap('#update')]);
    await waitForMenu(page);
    assert.equal(await page.evaluate(() => window.popcombLoading.build), newBuild);
    assert.equal(await noticeShown(page), false);
    assert.match(await openLevelList(page, record), /mUnlockMaxLevel:2/, 'the level won before is still won');
    const caches = await page.evaluate(() => caches.keys());
    assert.equal(caches.length, 1, 'the old cache is gone');
    assert.deepEqual(record.errors, []);
  });
});
