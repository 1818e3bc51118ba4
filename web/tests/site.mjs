// The installable site in tests: a copy of dist/ served by the project's own serve script, rebuilt
// with the project's assembler, and the one-shot fixture level played through the phone's screen.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  AIM_UP, CLASSIC, HELP_PLAY, LEVEL_ONE, MENU_SETTLE_STEPS, dist, root, tap, waitForLog, waitForSaved, waitForSteps,
} from './game.mjs';
import { waitForScenes } from './browser.mjs';

export const PREFIX = '/games/popcomb/';
const program = path.join(dist, '../program');
const resources = process.env.POPCOMB_WEB_RESOURCES || path.join(root, 'build/resources');

// A private site folder: the copy of the build, and where a rebuild writes.
export function copySite() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'popcomb-site-'));
  fs.cpSync(dist, path.join(folder, 'dist'), { recursive: true });
  fs.cpSync(path.join(root, 'web/shell'), path.join(folder, 'shell'), { recursive: true });
  return { folder, site: path.join(folder, 'dist'), shell: path.join(folder, 'shell') };
}

// The site assembled again from `shell` (one file changed by the caller) and the same program.
export function rebuild({ site, shell, folder }) {
  execFileSync('python3', [
    path.join(root, 'web/pwa/assemble.py'),
    '--program', program,
    '--page', shell,
    '--site', path.join(root, 'web/pwa/site'),
    '--icons', path.join(resources, 'icons'),
    '--out', site,
    '--cache', path.join(folder, 'compressed'),
  ]);
}

// serve.py on `port` (0: a free one); resolves with the site's URL, its port, its process id and a
// stop function. `flags` are more of its flags; with `requests` (an array) every answered request is
// appended to it as { path, status }.
export function serveSite(site, port = 0, { requests = null, flags = [] } = {}) {
  const quiet = requests ? [] : ['--quiet'];
  const child = spawn('python3', [path.join(root, 'web/pwa/serve.py'), site, '--port', String(port), '--prefix', PREFIX, ...quiet, ...flags], {
    stdio: ['ignore', 'pipe', requests ? 'pipe' : 'inherit'],
  });
  if (requests) {
    let rest = '';
    child.stderr.on('data', (chunk) => {
      const lines = (rest + chunk).split('\n');
      rest = lines.pop();
      for (const line of lines) {
        const match = /"[A-Z]+ (\S+) HTTP\/[\d.]+" (\d+)/.exec(line);
        if (match) requests.push({ path: new URL(match[1], 'http://host').pathname, status: Number(match[2]) });
        else if (line.trim()) process.stderr.write(line + '\n');
      }
    });
  }
  return new Promise((resolve, reject) => {
    child.once('exit', (code) => reject(new Error('serve.py ended with ' + code)));
    child.stdout.once('data', (chunk) => {
      const match = /http:\/\/\S+/.exec(String(chunk));
      resolve({
        url: match[0],
        port: Number(new URL(match[0]).port),
        pid: child.pid,
        stop: () =>
          new Promise((done) => {
            child.removeAllListeners('exit');
            child.once('exit', done);
            child.kill();
          }),
      });
    });
  });
}

// The main menu is up and takes touches.
export async function waitForMenu(page) {
  await waitForScenes(page, 2);
  await waitForSteps(page, MENU_SETTLE_STEPS);
}

export async function bootToMenu(page, url) {
  await page.goto(url);
  await waitForMenu(page);
}

// CLASSIC, level 1, its help, play, from the main menu: the level is on the screen. Answers where
// the level's own log lines begin.
export async function openFixtureLevel(page, record, { timeout = 60000 } = {}) {
  const start = record.logs.length;
  await tap(page, ...CLASSIC);
  await waitForLog(record, 'mUnlockMaxLevel:', { from: start, timeout });
  await waitForSteps(page, 48);
  await tap(page, ...LEVEL_ONE);
  await waitForLog(record, 'GameLibActivity: banner hidden', { from: start, timeout });
  await waitForSteps(page, 180);
  const from = record.logs.length;
  await tap(page, ...HELP_PLAY);
  await waitForLog(record, 'banner at the top', { from, timeout });
  await waitForSteps(page, 150);
  return from;
}

// The fixture level opened: `during` runs while it is on the screen, then one shot wins it and the
// win is saved.
export async function winFixtureLevel(page, record, during = async () => {}) {
  const from = await openFixtureLevel(page, record);
  await during();
  await tap(page, ...AIM_UP);
  await waitForLog(record, 'game win........', { from, timeout: 10000 });
  await waitForLog(record, '插入新的关卡', { from });
  await waitForSaved(page);
}

export async function openLevelList(page, record) {
  const from = record.logs.length;
  await tap(page, ...CLASSIC);
  const index = await waitForLog(record, 'mUnlockMaxLevel:', { from });
  return record.logs[index];
}
