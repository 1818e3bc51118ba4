// The game on a phone: boot, a level won, progress kept across a reload, back and visibility.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage } from './browser.mjs';
import {
  AIM_UP, CLASSIC, HELP_PLAY, LEVEL_ONE, gameInFreshBrowser, placeFixtureLevel, sleep, tap, touches, waitForLog,
  waitForSaved, waitForSteps,
} from './game.mjs';
import { bootToMenu } from './site.mjs';

const SOUND = [123, 609];
const RANK = [100, 335];
const SHARE = [312, 220];
const RATE = [582, 250];

async function soundSetting(page) {
  return page.evaluate(() => {
    const folder = '/data/files/';
    for (const name of window.Module.FS.readdir(folder)) {
      if (name.startsWith('.')) continue;
      const text = new TextDecoder().decode(window.Module.FS.readFile(folder + name));
      const match = /kPreference_sound\D*(\w+)/.exec(text);
      if (match) return match[1];
    }
    return null;
  });
}

// The phone's back gesture: one step back in the page's history.
async function back(page) {
  await page.evaluate(() => history.back());
}

async function framePixels(page) {
  return page.screenshot({ encoding: 'base64' });
}

test('a phone plays, keeps its progress, goes back and comes back', async (t) => {
  const { browser, origin, url } = await gameInFreshBrowser(t);

  let { page, record } = await openPage(browser);
  await placeFixtureLevel(page);
  await bootToMenu(page, url);
  assert.deepEqual(record.errors, [], 'the boot to the main menu logs no console error');

  await t.test('a tap on the sound button switches the sound off', async () => {
    const before = await soundSetting(page);
    await tap(page, ...SOUND);
    await page.waitForFunction(() => true);
    await waitForSteps(page, 18);
    await waitForSaved(page);
    const after = await soundSetting(page);
    assert.notEqual(after, before);
  });

  await t.test('classic, level 1 help, play, one shot wins the level', async () => {
    await tap(page, ...CLASSIC);
    await waitForLog(record, 'mUnlockMaxLevel:1');
    await waitForSteps(page, 48);
    await tap(page, ...LEVEL_ONE);
    await waitForLog(record, 'GameLibActivity: banner hidden');
    await waitForSteps(page, 180);
    await tap(page, ...HELP_PLAY);
    await waitForLog(record, 'banner at the top');
    await waitForSteps(page, 150);
    // A cancelled touch fires nothing.
    await touches(page, [
      ['touchStart', [[...AIM_UP, 0]]],
      ['touchCancel', []],
    ]);
    await waitForSteps(page, 120);
    assert.equal(record.logs.some((line) => line.includes('game win')), false, 'a cancelled aim fires nothing');
    // The first finger aims and shoots; a second one, aiming elsewhere, is ignored.
    await touches(page, [
      ['touchStart', [[...AIM_UP, 0]]],
      ['touchStart', [[...AIM_UP, 0], [40, 700, 1]]],
      ['touchMove', [[...AIM_UP, 0], [60, 650, 1]]],
      ['touchEnd', [[...AIM_UP, 0]]],
      ['touchEnd', []],
    ]);
    await waitForLog(record, 'game win........');
    // The win dialog records the win and opens the next level.
    await waitForLog(record, '插入新的关卡');
    await waitForSaved(page);
    assert.deepEqual(record.errors, []);
  });

  const soundBeforeReload = await soundSetting(page);
  await page.close();

  ({ page, record } = await openPage(browser));
  await bootToMenu(page, url);

  await t.test('rank, share and rate reach the page', async () => {
    await browser.defaultBrowserContext().overridePermissions(origin, ['clipboard-read', 'clipboard-sanitized-write']);
    await tap(page, ...RANK);
    await waitForLog(record, 'Leaderboard: board 0 best total 300');
    // The panel stays up until it is touched (the tap that opened it does not close it).
    await waitForSteps(page, 30);
    assert.equal(await page.$eval('#leaderboard', (e) => e.hidden), false);
    assert.equal(await page.$eval('#board0', (e) => e.textContent), '300', 'the won level\'s total');
    await page.click('#leaderboard');
    await tap(page, ...SHARE);
    await page.waitForSelector('#notice:not([hidden])', { timeout: 30000 });
    const notice = await page.$eval('#notice', (e) => e.textContent);
    const clipboard = await page.evaluate(() => navigator.clipboard.readText().catch(() => ''));
    assert.ok(
      notice === 'Copied to the clipboard' ? /level 2 of Popcomb with 300 points/.test(clipboard) : /level 2/.test(notice),
      `share shows its text: ${notice} / ${clipboard}`
    );
    await page.evaluate(() => {
      window.open = (...args) => (window.openedWith = args);
    });
    await tap(page, ...RATE);
    await page.waitForFunction(() => window.openedWith, { timeout: 30000 });
    assert.equal((await page.evaluate(() => window.openedWith))[1], '_blank');
  });

  await t.test('after a reload the list shows level 2 unlocked and the sound setting is kept', async () => {
    assert.equal(await soundSetting(page), soundBeforeReload);
    await tap(page, ...CLASSIC);
    await waitForLog(record, 'mUnlockMaxLevel:2');
  });

  await t.test('the back gesture closes the level list, a second one leaves the page', async () => {
    await waitForSteps(page, 48);
    const backs = record.logs.filter((line) => line.includes('back clicked')).length;
    await back(page);
    await waitForLog(record, 'back clicked', { from: record.logs.length - 1 });
    // The menu takes keys again once the list has slid away.
    await waitForSteps(page, 150);
    assert.equal(await page.evaluate(() => window.popcomb.stopped), null, 'one back only closes the list');
    assert.equal(page.url().startsWith(url), true, 'the page stays');
    const from = record.logs.length;
    await back(page);
    await waitForLog(record, 'back clicked', { from });
    assert.equal(record.logs.filter((line) => line.includes('back clicked')).length, backs + 2);
    // The game ends and the page goes back to where the tab was before it.
    for (let waited = 0; page.url().startsWith(url) && waited < 30000; waited += 100) await sleep(100);
    assert.equal(page.url(), 'about:blank');
  });

  await t.test('hidden stops the game, visible resumes it', async () => {
    await bootToMenu(page, url);
    const setHidden = (hidden) =>
      page.evaluate((value) => {
        Object.defineProperty(document, 'hidden', { value, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
    await setHidden(true);
    await sleep(300);
    const frozen = await framePixels(page);
    const stepsWhenHidden = await page.evaluate(() => window.popcomb.steps);
    await sleep(700);
    assert.equal(await framePixels(page), frozen, 'nothing moves in the background');
    assert.equal(await page.evaluate(() => window.popcomb.steps), stepsWhenHidden, 'no logic step runs');
    await setHidden(false);
    await waitForSteps(page, 42);
    assert.notEqual(await framePixels(page), frozen, 'the menu moves again');
    assert.deepEqual(record.errors, []);
  });
});
