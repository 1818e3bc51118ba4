// A win shared as a link: won by touch, shared from the win dialog, opened in a fresh profile it
// plays the same game line for line to the same total and leaves that profile's data as it was;
// the desktop program plays the same link to the same lines.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, openPage } from './browser.mjs';
import {
  AIM_UP, dataFolderFiles, placeFixtureLevel, root, serveGame, tap, touches, waitForLog, waitForSaved,
  waitForSteps,
} from './game.mjs';
import { bootToMenu, openFixtureLevel } from './site.mjs';

const SHARE_THIS_WIN = [360, 443];
// A single bubble under the ceiling: two shots of its colour straight up burst it.
const LEVEL = 'two_shot_level.xml';
const desktop = process.env.POPCOMB_DESKTOP || path.join(root, 'build/popcomb');
const HOST_LINE = /^(GameLibActivity|AppActivity|Leaderboard|SqliteUtil|popcomb|replay|challenge):/;

// The level's own lines: from the play scene's banner to the win dialog's last line.
function levelLines(logs, from) {
  const start = logs.findIndex((line, i) => i >= from && line.includes('banner at the top'));
  const end = logs.findIndex((line, i) => i > start && line.startsWith('maxCombo : '));
  assert.ok(start >= 0 && end > start, 'the log holds a level and its win dialog');
  return logs.slice(start + 1, end + 1).filter((line) => !HOST_LINE.test(line));
}

// Every file of the page's data folder and its bytes, as text to compare.
async function dataFolder(page) {
  const files = await dataFolderFiles(page);
  return Object.fromEntries(Object.entries(files).map(([name, bytes]) => [name, bytes.join(',')]));
}

test('a win shared as a link plays again in a fresh profile and on the desktop, writing nothing', async (t) => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'popcomb-share-'));
  const { server, origin } = await serveGame();
  const sender = await launch(path.join(scratch, 'sender'));
  const viewer = await launch(path.join(scratch, 'viewer'));
  t.after(async () => {
    await sender.close();
    await viewer.close();
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  });
  const url = origin + '/games/popcomb/';

  // The sender wins the level with a drag that aims before it lets go.
  const { page, record } = await openPage(sender);
  await placeFixtureLevel(page, LEVEL);
  await bootToMenu(page, url);
  await sender.defaultBrowserContext().overridePermissions(origin, ['clipboard-read', 'clipboard-sanitized-write']);
  // No share sheet in a headless browser: the clipboard and the notice.
  await page.evaluate(() => delete Navigator.prototype.share);
  const levelFrom = await openFixtureLevel(page, record);
  // The first shot aims with a drag before it lets go, the second is a tap.
  await touches(page, [
    ['touchStart', [[200, 700, 0]]],
    ['touchMove', [[260, 800, 0]]],
    ['touchMove', [[330, 880, 0]]],
    ['touchMove', [AIM_UP.concat(0)]],
    ['touchEnd', []],
  ]);
  await waitForSteps(page, 90);
  await tap(page, ...AIM_UP);
  await waitForLog(record, 'maxCombo : ', { from: levelFrom, timeout: 10000 });
  const played = levelLines(record.logs, levelFrom);
  await waitForSteps(page, 120);
  await touches(page, [
    ['touchStart', [SHARE_THIS_WIN.concat(0)]],
    ['touchEnd', []],
  ]);
  await page.waitForSelector('#notice:not([hidden])', { timeout: 30000 });
  const notice = await page.$eval('#notice', (e) => e.textContent);
  const shared = notice === 'Copied to the clipboard' ? await page.evaluate(() => navigator.clipboard.readText()) : notice;
  const link = /(https?:\S+#replay=[A-Za-z0-9_-]+)/.exec(shared)?.[1];
  assert.ok(link && link.startsWith(url + '#replay='), `the page's own address and the fragment: ${shared}`);
  assert.ok(played.includes('发射球的个数:2'), `two shots won the level: ${played.join(' / ')}`);
  console.log(`the shared link: ${link.length} characters`);

  await t.test('the link in a fresh profile: the same lines, the same total, no write', async () => {
    const watch = await openPage(viewer);
    await placeFixtureLevel(watch.page, LEVEL);
    await watch.page.goto(link);
    const opened = await waitForLog(watch.record, 'replay: world 1 level 1');
    await waitForSaved(watch.page);
    const before = await dataFolder(watch.page);
    const ended = await waitForLog(watch.record, 'replay: ended on', { from: opened, timeout: 120000 });
    const [, total, recorded] = /ended on (\d+), the link's total (\d+)/.exec(watch.record.logs[ended]);
    assert.equal(total, recorded, 'the replay ends on the recorded total');
    assert.deepEqual(levelLines(watch.record.logs, opened), played);
    await waitForSteps(watch.page, 120);
    await waitForSaved(watch.page);
    const after = await dataFolder(watch.page);
    assert.deepEqual(Object.keys(after).sort(), Object.keys(before).sort());
    for (const name of Object.keys(before)) assert.ok(after[name] === before[name], `${name} is unchanged`);
    assert.deepEqual(watch.record.errors, []);
  });

  await t.test('the desktop plays the same link to the same lines', { skip: !fs.existsSync(desktop) }, () => {
    const resources = path.join(scratch, 'resources');
    fs.cpSync(path.join(path.dirname(desktop), 'resources'), resources, { recursive: true });
    fs.copyFileSync(path.join(root, 'web/tests/fixtures', LEVEL), path.join(resources, 'levels/world1/level_1.xml'));
    const file = path.join(scratch, 'link.txt');
    fs.writeFileSync(file, link + '\n');
    const run = spawnSync(
      desktop,
      ['--headless', '--frames', '900', '--replay', file, '--resources', resources, '--data-dir', path.join(scratch, 'desktop')],
      { encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } }
    );
    assert.equal(run.status, 0, run.stderr);
    const logs = (run.stdout + run.stderr).split('\n');
    const opened = logs.findIndex((line) => line.startsWith('replay: world 1 level 1'));
    assert.ok(opened >= 0, 'the desktop opens the link');
    assert.deepEqual(levelLines(logs, opened), played);
    assert.ok(logs.some((line) => /^replay: ended on (\d+), the link's total \1$/.test(line)));
  });
});
