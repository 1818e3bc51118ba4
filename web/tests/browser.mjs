// Headless chromium through puppeteer-core, set up as a phone.
import puppeteer from 'puppeteer-core';

export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// `more` adds chromium flags (the benchmark's unthrottled frames).
export async function launch(userDataDir, more = []) {
  const args = [
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-quic',
    '--enable-unsafe-swiftshader',
    '--use-angle=swiftshader',
    '--autoplay-policy=no-user-gesture-required',
  ];
  args.push(...more);
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.POPCOMB_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    userDataDir,
  });
}

// A page that records console messages and page errors; `errors` are console errors and uncaught
// exceptions.
export async function openPage(browser, viewport = PHONE) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const record = { logs: [], errors: [] };
  page.on('console', (message) => {
    const text = message.text();
    // A failed load names the file it was.
    const where = text.startsWith('Failed to load resource') ? message.location().url : '';
    if (message.type() === 'error') record.errors.push(where ? `${text}: ${where}` : text);
    record.logs.push(text);
  });
  page.on('pageerror', (error) => record.errors.push(String(error)));
  return { page, record };
}

export async function waitForScenes(page, count, timeout = 90000) {
  await page.waitForFunction((n) => window.popcomb && window.popcomb.sceneTimes.length > n, { timeout }, count);
}
