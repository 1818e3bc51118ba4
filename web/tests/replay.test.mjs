// The same game: a scripted play over both worlds, replayed in the browser and by the desktop
// program with the same seed, prints the same log lines and leaves the same data behind.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, openPage } from './browser.mjs';
import { dataFolderFiles, root, serveGame } from './game.mjs';

const script = path.join(root, 'tests/replay/fixtures/both_worlds.txt');
const replayPy = path.join(root, 'tests/replay/replay.py');
const desktop = process.env.POPCOMB_DESKTOP || path.join(root, 'build/popcomb');
const resources = path.join(path.dirname(desktop), 'resources');

function header() {
  const first = fs.readFileSync(script, 'utf8').split('\n', 1)[0];
  const match = /--seed (\d+) --frames (\d+)/.exec(first);
  return { seed: match[1], frames: Number(match[2]) };
}

// Copies the page's data folder out of its file system.
async function copyDataFolder(page, target) {
  const files = await dataFolderFiles(page);
  for (const [name, bytes] of Object.entries(files)) {
    const local = path.join(target, path.relative('/data', name));
    fs.mkdirSync(path.dirname(local), { recursive: true });
    fs.writeFileSync(local, Buffer.from(bytes));
  }
}

// The browser's paths in log lines, as the desktop run's would read.
function localPaths(line, data) {
  return line
    .replace(/(^|[\s"'(:])\/data(?=[/\s"')]|$)/g, `$1${data}`)
    .replace(/(^|[\s"'(:])\/resources(?=[/\s"')]|$)/g, `$1${resources}`);
}

function firstDifference(a, b) {
  const left = a.split('\n');
  const right = b.split('\n');
  for (let i = 0; i < Math.max(left.length, right.length); i++) {
    if (left[i] !== right[i]) return `line ${i + 1}:\n  desktop: ${left[i]}\n  browser: ${right[i]}`;
  }
  return 'none';
}

test('a 200-shot play over both worlds is the same game in the browser and on the desktop', async (t) => {
  const { seed, frames } = header();
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'popcomb-same-game-'));
  const { server, origin } = await serveGame({ '/replay/': path.dirname(script) });
  const browser = await launch(path.join(scratch, 'profile'));
  t.after(async () => {
    await browser.close();
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  });

  const desktopForm = execFileSync('python3', [replayPy, desktop, script], { encoding: 'utf8', maxBuffer: 1 << 28 });

  // A small canvas: this test is about the game, not the picture.
  const { page } = await openPage(browser, { width: 360, height: 640, deviceScaleFactor: 1 });
  const query = new URLSearchParams({ seed, frames: String(frames), input: '/replay/' + path.basename(script), speed: '64' });
  await page.goto(`${origin}/games/popcomb/?${query}`);
  await page.waitForFunction(() => window.popcomb && window.popcomb.stopped !== null, { timeout: 600000, polling: 500 });
  await page.waitForFunction(() => !window.popcomb.syncing);
  assert.equal(await page.evaluate(() => window.popcomb.stopped), 'frames');

  const data = path.join(scratch, 'data');
  fs.mkdirSync(data);
  await copyDataFolder(page, data);
  const logs = await page.evaluate(() => window.popcomb.logs);
  const logFile = path.join(scratch, 'browser.log');
  fs.writeFileSync(logFile, logs.map((line) => localPaths(line, data)).join('\n') + '\n');
  const browserForm = execFileSync('python3', [replayPy, '--format', logFile, data, resources], {
    encoding: 'utf8',
    maxBuffer: 1 << 28,
  });

  assert.ok(desktopForm.split('game win').length > 5, 'the play wins levels to compare');
  assert.ok(browserForm === desktopForm, 'first difference at ' + firstDifference(desktopForm, browserForm));
});
