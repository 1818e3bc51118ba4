// The game as an installed phone app: what a browser needs to offer installation, the offline
// worker, a reload with the network gone, an update on the next start with the progress kept, and
// the phone's manners (safe area, sound after a touch and a return, screen awake in a level).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { launch, openPage } from './browser.mjs';
import { placeFixtureLevel, tap, waitForSteps } from './game.mjs';
import { PREFIX, bootToMenu, waitForMenu, copySite, openLevelList, rebuild, serveSite, winFixtureLevel } from './site.mjs';

const SKY_TOP = '#1B1F4B';

async function manifestOf(page) {
  return page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const response = await fetch(link.href);
    return { href: link.href, type: response.headers.get('content-type'), json: await response.json() };
  });
}

// Every icon as the page loads it: declared and real pixel sizes.
async function loadIcons(page, manifest) {
  return page.evaluate(
    (icons, base) =>
      Promise.all(
        icons.map(
          (icon) =>
            new Promise((resolve) => {
              const image = new Image();
              image.onload = () => resolve({ ...icon, real: image.naturalWidth + 'x' + image.naturalHeight });
              image.onerror = () => resolve({ ...icon, real: 'broken' });
              image.src = new URL(icon.src, base).href;
            })
        )
      ),
    manifest.json.icons,
    manifest.href
  );
}

async function workerState(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return {
      controlled: navigator.serviceWorker.controller !== null,
      waiting: Boolean(registration && registration.waiting),
      caches: await caches.keys(),
      build: window.popcombLoading.build,
    };
  });
}

// Asks for the newest worker and tells how its install ends: 'installed' (waiting), 'redundant'
// (failed) or 'none' (nothing new).
async function checkForUpdate(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});
    const worker = registration.installing || registration.waiting;
    if (!worker) return 'none';
    if (worker.state !== 'installing') return worker.state;
    return new Promise((resolve) => worker.addEventListener('statechange', () => worker.state !== 'installing' && resolve(worker.state)));
  });
}

async function setOffline(page, offline) {
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  return cdp;
}

test('installed on a phone: offline, updated on the next start, progress kept', async (t) => {
  const copy = copySite();
  let server = await serveSite(copy.site);
  const browser = await launch(path.join(copy.folder, 'profile'));
  t.after(async () => {
    await browser.close();
    await server.stop();
    fs.rmSync(copy.folder, { recursive: true, force: true });
  });
  const url = server.url;
  assert.ok(url.endsWith(PREFIX));

  let { page, record } = await openPage(browser);
  await placeFixtureLevel(page);
  await bootToMenu(page, url);
  await page.waitForFunction(() => navigator.serviceWorker.ready.then(() => true), { timeout: 60000 });
  const firstBuild = (await workerState(page)).build;

  await t.test('what a browser needs to offer installation', async () => {
    const manifest = await manifestOf(page);
    const m = manifest.json;
    const scope = new URL(m.scope, manifest.href).href;
    const icons = await loadIcons(page, manifest);
    const sized = (size, purpose) => icons.some((i) => i.purpose === purpose && i.sizes === size && i.real === size);
    const navigation = await page.reload();
    const checks = {
      'served from 127.0.0.1 as a secure context': url.startsWith('http://127.0.0.1:') && (await page.evaluate(() => isSecureContext)),
      'manifest as application/manifest+json': manifest.type === 'application/manifest+json',
      'name and short name': m.name === 'Popcomb' && m.short_name === 'Popcomb',
      description: typeof m.description === 'string' && m.description.length > 10,
      'scope is the sub-path': scope === url,
      'start URL inside the scope': new URL(m.start_url, manifest.href).href.startsWith(scope),
      'standalone, full screen where supported': m.display === 'standalone' && m.display_override[0] === 'fullscreen',
      'portrait orientation': m.orientation === 'portrait',
      'colours of the sky': m.background_color === SKY_TOP && m.theme_color === SKY_TOP,
      'icons 192 and 512 at their sizes': sized('192x192', 'any') && sized('512x512', 'any'),
      'maskable icons 192 and 512 at their sizes': sized('192x192', 'maskable') && sized('512x512', 'maskable'),
      'every icon loads at its declared size': icons.every((i) => i.real === i.sizes),
      'a worker controls the page': (await workerState(page)).controlled,
      "the worker's fetch handler answers the page": navigation.fromServiceWorker(),
    };
    const cdp = await page.createCDPSession();
    const parsed = await cdp.send('Page.getAppManifest');
    checks["the browser's parser reports no manifest error"] = parsed.errors.length === 0;
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    checks['the browser itself finds nothing missing: ' + JSON.stringify(installabilityErrors)] =
      installabilityErrors.length === 0;
    await cdp.detach();
    const failed = Object.entries(checks).filter(([, passed]) => !passed).map(([name]) => name);
    assert.deepEqual(failed, [], JSON.stringify({ manifest: m, icons }, null, 1));
    await waitForMenu(page);
  });

  await t.test('the worker has cached every file of this build under its hash', async () => {
    const state = await workerState(page);
    const cached = await page.evaluate(async (build) => {
      const name = (await caches.keys()).find((key) => key.endsWith(' ' + build));
      const cache = await caches.open(name);
      return (await cache.keys()).map((request) => new URL(request.url).pathname);
    }, state.build);
    const files = await page.evaluate(() => Object.keys(self.popcombBuild.files));
    for (const file of [...files, 'build.js']) assert.ok(cached.includes(PREFIX + file), file + ' is cached');
    assert.equal(state.caches.length, 1);
  });

  await t.test('the sound resumes after a touch and after a return to the page', async () => {
    const running = () =>
      page.waitForFunction(() => window.Module.SDL2.audioContext.state === 'running', { timeout: 3000 });
    const suspend = () => page.evaluate(() => window.Module.SDL2.audioContext.suspend());
    // The runtime's own listener resumes once, at the first touch; later touches are the page's.
    for (const round of [1, 2]) {
      await suspend();
      assert.equal(await page.evaluate(() => window.Module.SDL2.audioContext.state), 'suspended', 'round ' + round);
      await tap(page, 360, 40);
      await running();
    }
    await suspend();
    await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
    await running();
  });

  await page.close();
  await server.stop();
  ({ page, record } = await openPage(browser));
  await placeFixtureLevel(page);
  const offline = await setOffline(page, true);
  // A phone with a notch and a home bar.
  await offline.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34 } });

  await t.test('offline, with the server gone, the game boots and a level is played', async () => {
    await bootToMenu(page, url);
    const layout = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const r = canvas.getBoundingClientRect();
      return { top: r.top, bottom: innerHeight - r.bottom, aspect: r.width / r.height, backing: canvas.width / canvas.height };
    });
    assert.equal(layout.top, 47, 'the game keeps out of the notch');
    assert.equal(layout.bottom, 34, 'and off the home bar');
    assert.ok(Math.abs(layout.aspect - layout.backing) < 0.01, 'drawn at its own shape: ' + JSON.stringify(layout));
    let awake = null;
    await winFixtureLevel(page, record, async () => {
      awake = await page.evaluate(() => window.popcomb.screenAwake);
    });
    assert.equal(awake, true, 'the screen is kept awake while the level runs');
    await waitForSteps(page, 30);
    assert.equal(await page.evaluate(() => window.popcomb.screenAwake), false, 'and let go when it ends');
    assert.deepEqual(record.errors, []);
  });

  await offline.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await page.close();
  fs.appendFileSync(path.join(copy.shell, 'page.css'), '\n#notice { font-size: 17px; }\n');
  rebuild(copy);
  // A host caught between two builds: one file is not the one this build names.
  fs.appendFileSync(path.join(copy.site, 'page.css'), '\n/* another build */\n');
  for (const copyOf of ['page.css.gz', 'page.css.br']) fs.rmSync(path.join(copy.site, copyOf));
  // The same port: the same origin, so the same worker registration and the same saved data.
  server = await serveSite(copy.site, new URL(url).port);

  await t.test('a rebuild runs at the next start, never under a running game; progress is kept', async () => {
    ({ page, record } = await openPage(browser));
    await bootToMenu(page, url);
    assert.equal(await checkForUpdate(page), 'redundant', 'a build with a wrong file is not installed');
    rebuild(copy);
    assert.equal(await checkForUpdate(page), 'installed');
    const during = await workerState(page);
    assert.equal(during.build, firstBuild, 'the running game keeps its build');
    assert.equal(during.caches.length, 2, 'the new build waits in its own cache');
    await page.close();

    ({ page, record } = await openPage(browser));
    await bootToMenu(page, url);
    const next = await workerState(page);
    assert.notEqual(next.build, firstBuild, 'the next start runs the new build');
    assert.equal(next.build, JSON.parse(fs.readFileSync(path.join(copy.site, 'build.js'), 'utf8').replace(/^[^{]*|;\s*$/g, '')).hash);
    assert.equal(next.caches.length, 1, 'the old cache is gone');
    assert.match(await openLevelList(page, record), /mUnlockMaxLevel:2/, 'the level won before is still won');
    assert.deepEqual(record.errors, []);
  });
});
