// Headless Chromium driven over its DevTools protocol (puppeteer-core, with the Chromium
// that the system has installed), and what the tests read from the page: its pixels and the
// browser's storage.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

// A desktop browser's window, with room for the form (1044 x 540) below the page's bar.
export const viewport = { width: 1400, height: 860 };

// The form's background, the colour Windows gives cl3DLight.
const formColour = [0xe3, 0xe3, 0xe3];

// args: Chromium's switches beyond these, to take a feature away from the browser.
export async function launchBrowser({ args = [] } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'pocken-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.POCKEN_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    defaultViewport: viewport,
    // The machine may have no network: nothing but the page may be fetched.
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      ...args],
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

export async function screenshot(page) {
  return PNG.sync.read(Buffer.from(await page.screenshot({ type: 'png' })));
}

function isFormColour(png, x, y) {
  const at = (y * png.width + x) * 4;
  return png.data[at] === formColour[0] && png.data[at + 1] === formColour[1] &&
    png.data[at + 2] === formColour[2];
}

// The bounding box of the form's background colour within the canvas that Qt draws into:
// the client area of the window.
export function formArea(png, canvas) {
  let left = png.width, top = png.height, right = -1, bottom = -1;
  for (let y = canvas.y; y < canvas.y + canvas.height; y += 1) {
    for (let x = canvas.x; x < canvas.x + canvas.width; x += 1) {
      if (!isFormColour(png, x, y)) continue;
      left = Math.min(left, x); right = Math.max(right, x);
      top = Math.min(top, y); bottom = Math.max(bottom, y);
    }
  }
  return right < 0 ? null : { x: left, y: top, width: right - left + 1, height: bottom - top + 1 };
}

// The element Qt draws the program into: #screen, on the program's page as on Qt's own page
// around the bare window.
async function canvasArea(page) {
  return page.$eval('#screen', (screen) => {
    const { x, y, width, height } = screen.getBoundingClientRect();
    return { x: Math.ceil(x), y: Math.ceil(y), width: Math.floor(width), height: Math.floor(height) };
  }).catch(() => null);
}

// Waits until the form has painted whole: its background as large as its client area.
export async function waitForForm(page, { minWidth = 1000, minHeight = 480, timeout = 120000 } = {}) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const canvas = await canvasArea(page);
    if (canvas && canvas.width > 0 && canvas.height > 0) {
      const area = formArea(await screenshot(page), canvas);
      if (area && area.width >= minWidth && area.height >= minHeight) return area;
    }
    await sleep(50);
  }
  throw new Error('the form did not paint');
}

// The pixels of a rectangle given in the form's coordinates, as one buffer.
export function crop(png, form, { x, y, width, height }) {
  const out = Buffer.alloc(width * height * 4);
  for (let row = 0; row < height; row += 1) {
    const from = ((form.y + y + row) * png.width + form.x + x) * 4;
    png.data.copy(out, row * width * 4, from, from + width * 4);
  }
  return out;
}

export async function cropNow(page, form, rect) {
  return crop(await screenshot(page), form, rect);
}

// Waits until the pixels of rect differ from before.
export async function waitForChange(page, form, rect, before, timeout = 20000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const now = await cropNow(page, form, rect);
    if (!now.equals(before)) return now;
    await sleep(100);
  }
  throw new Error(`nothing changed in ${JSON.stringify(rect)}`);
}

// Waits until the pixels of rect stay the same for a moment, and gives them.
export async function settled(page, form, rect) {
  let last = await cropNow(page, form, rect);
  for (;;) {
    await sleep(300);
    const now = await cropNow(page, form, rect);
    if (now.equals(last)) return now;
    last = now;
  }
}

export async function click(page, form, x, y) {
  await page.mouse.click(form.x + x, form.y + y);
}

// Where the page keeps Test.sav in emscripten's file system, as the page names it once the
// program has loaded.
export function saveFileOf(page) {
  return page.evaluate(() => saveFile);
}

// The contents of a file in the browser's persistent storage for the page (emscripten's
// IDBFS keeps each file in the database named after its folder), or null.
export async function storedFile(page, path) {
  const bytes = await page.evaluate((file) => new Promise((resolve, reject) => {
    const folder = file.slice(0, file.lastIndexOf('/'));
    const open = indexedDB.open(folder);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve(null);
        return;
      }
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(file);
      get.onerror = () => reject(get.error);
      get.onsuccess = () => resolve(get.result ? Array.from(get.result.contents) : null);
      db.close();
    };
  }), path);
  return bytes === null ? null : Buffer.from(bytes);
}

export async function waitForStoredChange(page, path, before, timeout = 20000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const now = await storedFile(page, path);
    if (now !== null && (before === null || !now.equals(before))) return now;
    await sleep(100);
  }
  throw new Error(`${path} was not stored`);
}
