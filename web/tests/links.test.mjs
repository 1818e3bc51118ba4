// Links with hostile or broken parameters: each bad parameter gets its line on the page, the game
// starts without it, and no link can touch the visitor's saved game (IndexedDB stays byte for byte).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { openPage, waitForScenes } from './browser.mjs';
import { MENU_SETTLE_STEPS, gameInFreshBrowser, tap, waitForSaved, waitForSteps } from './game.mjs';
import { bootToMenu } from './site.mjs';

const SOUND = [123, 609];
// Switches the sound off, then presses back: what a link's script could do to a saved game.
const SOUND_OFF = '200 down 123 609\n202 up 123 609\n400 key back\n';

// Every file of the data folder's IndexedDB copy with a digest of its bytes, in a stable order.
// (Folders and times are left out: a start that reads the database touches its folder's time.)
async function savedData(page) {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const request = indexedDB.open('/data');
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
          const store = request.result.transaction('FILE_DATA').objectStore('FILE_DATA');
          const files = [];
          store.openCursor().onsuccess = async (event) => {
            const cursor = event.target.result;
            if (cursor) {
              if (cursor.value.contents) files.push([cursor.key, new Uint8Array(cursor.value.contents)]);
              return cursor.continue();
            }
            const lines = [];
            for (const [name, bytes] of files) {
              const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
              lines.push(name + ' ' + bytes.length + ' ' + Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join(''));
            }
            resolve(lines.sort().join('\n'));
          };
        };
      })
  );
}

// A server on another origin that lets any page fetch its script.
async function otherOrigin() {
  const server = http.createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/plain', 'Access-Control-Allow-Origin': '*' });
    response.end(SOUND_OFF);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, origin: `http://localhost:${server.address().port}` };
}

test('hostile links', async (t) => {
  const scripts = fs.mkdtempSync(path.join(os.tmpdir(), 'popcomb-scripts-'));
  fs.writeFileSync(path.join(scripts, 'sound-off.txt'), SOUND_OFF);
  const { browser, origin, url } = await gameInFreshBrowser(t, { '/scripts/': scripts });
  const other = await otherOrigin();
  t.after(() => {
    other.server.close();
    fs.rmSync(scripts, { recursive: true, force: true });
  });

  // The visitor's own game: the sound switched off and saved.
  const visit = await openPage(browser);
  await bootToMenu(visit.page, url);
  await tap(visit.page, ...SOUND);
  await waitForSteps(visit.page, 18);
  await waitForSaved(visit.page);
  // Going to the background saves every setting; from then on a start changes nothing.
  const syncs = await visit.page.evaluate(() => {
    window.Module._popcomb_visibility(0);
    return window.popcomb.syncs;
  });
  await visit.page.waitForFunction((n) => window.popcomb.syncs > n && !window.popcomb.syncing, {}, syncs);
  const saved = await savedData(visit.page);
  assert.match(saved, /preferences\.xml 4\d\d /);
  await visit.page.close();

  const sameSite = 'scripts come from this site only';
  const rows = [
    { query: '?input=' + encodeURIComponent('data:text/plain,' + SOUND_OFF), problem: sameSite },
    { query: '?input=' + encodeURIComponent(other.origin + '/script.txt'), problem: sameSite },
    { query: '?input=blob:' + encodeURIComponent(origin + '/0b6f5c1e'), problem: sameSite },
    { query: '?input=/missing.txt', problem: 'the script could not be fetched (404' },
    { query: '?size=16384x16384', problem: 'more than 2527200 pixels' },
    { query: '?size=0x0', problem: 'not WIDTHxHEIGHT' },
    { query: '?level=9:9999', problem: 'not a level' },
    { query: '?frames=-1&seed=x&language=%3Cb%3E', problem: 'not a number of frames', lines: 3 },
    { query: '?speed=0', problem: 'not a number of frames' },
    // The site's own script is a replay: it plays, on a data folder in memory.
    { query: '?speed=8&input=/scripts/sound-off.txt', replay: true },
  ];
  for (const row of rows) {
    await t.test(row.query, async (t) => {
      const { page } = await openPage(browser);
      t.after(() => page.close());
      await page.goto(url + row.query);
      await waitForScenes(page, 2);
      const problems = await page.evaluate(() => window.popcomb.problems);
      if (row.replay) {
        assert.deepEqual(problems, []);
        // It ends with the back key on the main menu, having switched the sound off in memory.
        await page.waitForFunction(() => window.popcomb.stopped === 'ended', { timeout: 90000 });
        const memory = await page.evaluate(() => new TextDecoder().decode(window.Module.FS.readFile('/data/files/preferences.xml')));
        assert.match(memory, /kPreference_sound" value="false"/);
      } else {
        assert.equal(problems.length, row.lines ?? 1, problems.join('\n'));
        assert.ok(problems.some((line) => line.includes(row.problem)), problems.join('\n'));
        const shown = await page.$eval('#problems', (box) => (box.hidden ? '' : box.textContent));
        assert.ok(shown.includes(row.problem), shown);
        await waitForSteps(page, MENU_SETTLE_STEPS);
        assert.equal(await page.evaluate(() => window.popcomb.stopped), null, 'the game runs');
      }
      assert.equal(await savedData(page), saved, 'the saved game is untouched');
    });
  }
});
