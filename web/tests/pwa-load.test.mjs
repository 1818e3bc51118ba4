// The first visit on a slow phone: the page's own progress bar moves until the game takes over, and
// a failed download says so and recovers with the retry button. The throttled load reports its time;
// POPCOMB_LOAD_SHOTS names a folder that keeps the sampled screenshots.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { PredefinedNetworkConditions } from 'puppeteer-core';
import { launch, PHONE, waitForScenes } from './browser.mjs';
import { dist, sleep } from './game.mjs';
import { serveSite } from './site.mjs';

const keep = process.env.POPCOMB_LOAD_SHOTS;
const shots = keep || fs.mkdtempSync(path.join(os.tmpdir(), 'popcomb-load-'));

// A page of its own browser context: nothing cached, no worker, no saved data.
async function freshPage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PHONE);
  return { context, page };
}

function loading(page) {
  return page.evaluate(() => {
    const box = document.getElementById('loading');
    const fill = box.querySelector('.fill');
    return {
      ...(window.popcombLoading || { phase: 'page', loaded: 0 }),
      shown: !box.hidden && getComputedStyle(box).display !== 'none',
      fill: fill.getBoundingClientRect().width,
      frames: window.popcomb ? window.popcomb.frames : 0,
    };
  });
}

test('first visit on a slow phone', async (t) => {
  const server = await serveSite(dist);
  const browser = await launch();
  t.after(async () => {
    await browser.close();
    await server.stop();
    if (!keep) fs.rmSync(shots, { recursive: true, force: true });
  });

  await t.test('CPU x4 and Fast 4G: the bar moves, then the game reaches its main menu', async () => {
    const { context, page } = await freshPage(browser);
    const cdp = await page.createCDPSession();
    const fast4g = PredefinedNetworkConditions['Fast 4G'];
    let transferred = 0;
    cdp.on('Network.loadingFinished', (event) => (transferred += event.encodedDataLength));
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false,
      latency: fast4g.latency,
      downloadThroughput: fast4g.download,
      uploadThroughput: fast4g.upload,
    });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });

    await page.goto(server.url, { waitUntil: 'domcontentloaded' });
    const samples = [];
    for (let shot = 0; ; shot += 1) {
      const sample = await loading(page);
      samples.push(sample);
      await page.screenshot({ path: path.join(shots, `load-${String(shot).padStart(2, '0')}-${sample.phase}.png`) });
      if (sample.phase === 'done' || sample.phase === 'failed' || shot > 300) break;
      await sleep(400);
    }
    await waitForScenes(page, 2, 120000);
    const menuAt = await page.evaluate(() => window.popcomb.sceneTimes[1]);
    const text = `first load at CPU x4 and Fast 4G: main menu ${(menuAt / 1000).toFixed(1)} s after navigation, ` +
      `${(transferred / 1e6).toFixed(2)} MB transferred` + (keep ? `; screenshots in ${shots}` : '');
    t.diagnostic(text);
    console.log(text);

    const downloading = samples.filter((s) => s.phase === 'downloading' && s.shown && s.frames === 0);
    const steps = downloading.filter((s, i) => i > 0 && s.loaded > downloading[i - 1].loaded && s.fill > downloading[i - 1].fill);
    assert.ok(steps.length >= 3, 'the bar grows at least three times before the game: ' + JSON.stringify(samples));
    assert.equal(samples.at(-1).phase, 'done');
    assert.equal(samples.at(-1).shown, false, 'the game takes over from the page');
    await context.close();
  });

  await t.test('a failed download shows a message and a retry that recovers', async () => {
    const { context, page } = await freshPage(browser);
    await page.setRequestInterception(true);
    let refused = 0;
    page.on('request', (request) => {
      if (request.url().endsWith('.data') && refused === 0) {
        refused += 1;
        request.abort('internetdisconnected');
      } else {
        request.continue();
      }
    });
    await page.goto(server.url);
    await page.waitForFunction(() => window.popcombLoading && window.popcombLoading.phase === 'failed', { timeout: 30000 });
    await page.screenshot({ path: path.join(shots, 'failed.png') });
    const shown = await page.evaluate(() => {
      const visible = (selector) => {
        const element = document.querySelector(selector);
        return element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
      };
      return {
        message: visible('#loading .failure') ? document.querySelector('#loading .failure').textContent : null,
        retry: visible('#loading .retry'),
        bar: visible('#loading .bar'),
      };
    });
    assert.deepEqual(shown, {
      message: 'The game could not be downloaded. Check the connection and try again.',
      retry: true,
      bar: false,
    });
    await page.tap('#loading .retry');
    await waitForScenes(page, 2, 60000);
    assert.equal(refused, 1);
    assert.equal(await page.evaluate(() => document.getElementById('loading').hidden), true);
    await context.close();
  });
});
