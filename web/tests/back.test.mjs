// The phone's back gesture from every page: each page goes back where a phone player expects, the
// pause dialog lets nothing react, and the main menu leaves the page at the first press.
// Where the game landed is read by a tap that only one page answers: the menu's rating button
// (581, 248) is the settings page's sound switch there, and the settings page's rating button
// (605, 761) is empty ground on the menu.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage } from './browser.mjs';
import { CLASSIC, HELP_PLAY, LEVEL_ONE, MENU_SETTLE_STEPS, gameInFreshBrowser, sleep, tap, waitForLog, waitForSteps } from './game.mjs';
import { bootToMenu } from './site.mjs';

const MENU_PROBE = [581, 248];
const SETTINGS_PROBE = [605, 761];
const SETTINGS = [344, 469];
const SETTINGS_HELP = [391, 446];
const SETTINGS_ACHIEVEMENTS = [369, 690];
const PAUSE = [660, 1125];
const PAUSE_RESUME = [360, 568];
const PAUSE_HOME = [195, 568];
// The settings page and the pages over it take touches again once their elastic entries end.
const PAGE_SETTLE_STEPS = 200;

async function back(page) {
  await page.evaluate(() => history.back());
}

// Whether a tap at `point` makes the game log `text`.
async function answers(page, record, point, text) {
  const from = record.logs.length;
  await tap(page, ...point);
  await waitForSteps(page, 15);
  return record.logs.slice(from).some((line) => line.includes(text));
}
const onMenu = (page, record) => answers(page, record, MENU_PROBE, 'rating btn clicked');
const onSettings = (page, record) => answers(page, record, SETTINGS_PROBE, 'rating btn clicked');

// The mean brightness of the screen (a dialog's shade darkens it).
async function brightness(page) {
  return page.evaluate(async (png) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    let sum = 0;
    for (let i = 0; i < pixels.length; i += 4) sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
    return sum / (pixels.length / 4) / 3;
  }, await page.screenshot({ encoding: 'base64' }));
}

async function openLevelOneHelp(page, record) {
  const from = record.logs.length;
  await tap(page, ...CLASSIC);
  await waitForLog(record, 'mUnlockMaxLevel:', { from });
  await waitForSteps(page, 48);
  await tap(page, ...LEVEL_ONE);
  await waitForLog(record, 'GameLibActivity: banner hidden', { from });
  await waitForSteps(page, 90);
}

test('back from every page lands where a phone player expects', async (t) => {
  const { browser, origin, url } = await gameInFreshBrowser(t);
  const before = origin + '/fixtures/no_input.txt';
  const { page, record } = await openPage(browser);
  await page.goto(before);
  await bootToMenu(page, url);
  await page.evaluate(() => {
    window.open = () => null;
  });
  assert.equal(await onMenu(page, record), true, 'the probe answers on the menu page');
  assert.equal(await onSettings(page, record), false, 'and the other probe does not');

  await t.test('level list: back to the menu page', async () => {
    const from = record.logs.length;
    await tap(page, ...CLASSIC);
    await waitForLog(record, 'mUnlockMaxLevel:', { from });
    await waitForSteps(page, 60);
    assert.equal(await onMenu(page, record), false, 'the list covers the menu');
    await back(page);
    await waitForSteps(page, 150);
    assert.equal(await onMenu(page, record), true);
  });

  await t.test("level 1's help: back to the level list, then to the menu page", async () => {
    await openLevelOneHelp(page, record);
    const from = record.logs.length;
    await back(page);
    await waitForLog(record, 'mUnlockMaxLevel:', { from });
    await waitForSteps(page, 150);
    assert.equal(await onMenu(page, record), false, 'a level list, not the menu page');
    await back(page);
    await waitForSteps(page, 150);
    assert.equal(await onMenu(page, record), true);
  });

  await t.test('settings, its help and achievements: each back one page up', async () => {
    await tap(page, ...SETTINGS);
    await waitForSteps(page, PAGE_SETTLE_STEPS);
    assert.equal(await onSettings(page, record), true, 'the settings page is up');
    await tap(page, ...SETTINGS_HELP);
    await waitForSteps(page, PAGE_SETTLE_STEPS);
    assert.equal(await onSettings(page, record), false, 'help covers it');
    await back(page);
    await waitForSteps(page, PAGE_SETTLE_STEPS);
    assert.equal(await onSettings(page, record), true, 'help: back to the settings page');
    await tap(page, ...SETTINGS_ACHIEVEMENTS);
    await waitForSteps(page, PAGE_SETTLE_STEPS);
    assert.equal(await onSettings(page, record), false, 'achievements cover it');
    let from = record.logs.length;
    await back(page);
    await waitForLog(record, 'cur layer: achieve', { from });
    await waitForSteps(page, PAGE_SETTLE_STEPS);
    assert.equal(await onSettings(page, record), true, 'achievements: back to the settings page');
    from = record.logs.length;
    await back(page);
    await waitForLog(record, 'cur layer: setting', { from });
    await waitForSteps(page, PAGE_SETTLE_STEPS);
    assert.equal(await onMenu(page, record), true, 'settings: back to the menu page');
  });

  await t.test('a level: back opens the pause dialog, where back changes nothing', async () => {
    await openLevelOneHelp(page, record);
    let from = record.logs.length;
    await tap(page, ...HELP_PLAY);
    await waitForLog(record, 'banner at the top', { from });
    await waitForSteps(page, 150);
    const playing = await brightness(page);
    await back(page);
    await waitForSteps(page, 30);
    const paused = await brightness(page);
    assert.ok(paused < playing * 0.75, `the dialog's shade: ${playing} -> ${paused}`);
    from = record.logs.length;
    const scenes = await page.evaluate(() => window.popcomb.sceneTimes.length);
    await back(page);
    await back(page);
    await waitForSteps(page, 60);
    assert.deepEqual(
      record.logs.slice(from).filter((line) => !line.startsWith('keyCode')),
      [],
      'nothing logs, nothing opens'
    );
    assert.equal(await page.evaluate(() => window.popcomb.sceneTimes.length), scenes, 'no scene change');
    assert.equal(await page.evaluate(() => window.popcomb.stopped), null);
    assert.equal(page.url(), url, 'the page stays');
    assert.ok(Math.abs((await brightness(page)) - paused) < 3, 'the same dialog, once');
    assert.equal(await answers(page, record, PAUSE, 'paused clicked'), false, 'the dialog still covers the level');
    await tap(page, ...PAUSE_RESUME);
    await waitForSteps(page, 30);
    assert.equal(await answers(page, record, PAUSE, 'paused clicked'), true, 'one resume closes it');
    await waitForSteps(page, 30);
    from = record.logs.length;
    await tap(page, ...PAUSE_HOME);
    await waitForLog(record, 'banner at the bottom', { from });
    await waitForSteps(page, MENU_SETTLE_STEPS);
  });

  await t.test('the main menu: one back leaves the page', async () => {
    // The browser may ask the plain page opened before the game for an icon it does not have.
    assert.deepEqual(
      record.errors.filter((error) => !error.endsWith(`${origin}/favicon.ico`)),
      []
    );
    await back(page);
    // The game's own history entry comes back first (a same-page step), then the page is left.
    for (let waited = 0; page.url() !== before && waited < 30000; waited += 100) await sleep(100);
    assert.equal(page.url(), before);
  });
});
