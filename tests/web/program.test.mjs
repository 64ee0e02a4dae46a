// The program in the browser, as a user meets it: the page served over HTTP, the form
// painted in headless Chromium, driven with the mouse and the keyboard. What the form shows
// is compared as pixels; what a command did is read from Test.sav in the browser's storage.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import {
  click, cropNow, launchBrowser, saveFileOf, settled, storedFile, waitForChange, waitForForm,
  waitForStoredChange,
} from './browser.mjs';
import { bandCounts, decodeSave } from './save_file.mjs';
import { PNG } from 'pngjs';

const pageUrl = process.env.POCKEN_WEB_URL;
const shots = process.env.POCKEN_WEB_SHOTS || mkdtempSync(join(tmpdir(), 'pocken-shots-'));

// Places in the form's client area, as the form lays its controls out.
const grid = { x: 48, y: 48, width: 473, height: 241 };
// The grid's cells that a command writes, without the current cell (drawn one way while the
// program has the keyboard, another way while the page has it) and the scroll bar (drawn
// with the mouse's hovering).
const cells = { x: 129, y: 48, width: 321, height: 241 };
const counts = { x: 48, y: 400, width: 200, height: 90 };
const bands = { x: 760, y: 272, width: 193, height: 225 };
const buttons = {
  reset: [200, 428], save: [453, 420], load: [557, 420], nextDay: [360, 348],
  assign: [632, 116], treat: [632, 180],
};
const rowOfPatient = (n) => [88, 48 + 24 * n + 12];

let session;
let page;
let form;
const files = {};

async function shoot(name) {
  await page.screenshot({ path: join(shots, `${name}.png`) });
}

// Asserts that two crops of rect are the same pixels; keeps both pictures when they are not.
function assertSamePixels(actual, expected, rect, name) {
  if (actual.equals(expected)) return;
  for (const [which, pixels] of [['actual', actual], ['expected', expected]]) {
    const png = new PNG({ width: rect.width, height: rect.height });
    pixels.copy(png.data);
    writeFileSync(join(shots, `${name}-${which}.png`), PNG.sync.write(png));
  }
  assert.fail(`${name}: the pixels differ`);
}

async function press(name) {
  await click(page, form, ...buttons[name]);
}

async function save(previous) {
  await press('save');
  return waitForStoredChange(page, await saveFileOf(page), previous);
}

function whole() {
  return { x: 0, y: 0, width: form.width, height: form.height };
}

// How much of the form's background shows in pixels: a dialog in front hides some of it.
function background(pixels) {
  let count = 0;
  for (let at = 0; at < pixels.length; at += 4) {
    if (pixels[at] === 0xe3 && pixels[at + 1] === 0xe3 && pixels[at + 2] === 0xe3) count += 1;
  }
  return count;
}

// Waits for a dialog in front of the form, shown before it as formAlone, that holds still
// and is none of the earlier ones; takes its picture and gives its pixels.
async function waitForDialog(formAlone, earlier, shot) {
  const end = Date.now() + 30000;
  for (;;) {
    assert.ok(Date.now() < end, `no dialog for ${shot}`);
    await sleep(200);
    const pixels = await settled(page, form, whole());
    const hidden = background(formAlone) - background(pixels);
    if (hidden > 10000 && !earlier.some((dialog) => dialog.equals(pixels))) {
      await shoot(shot);
      // The dialog takes the keyboard a moment after it has painted.
      await sleep(1000);
      return pixels;
    }
  }
}

// Waits until no dialog is in front of the form any more. The command's last step has run
// by then: it runs as the dialog closes, before the browser's event loop has its turn.
async function waitForNoDialog(formAlone) {
  const end = Date.now() + 30000;
  for (;;) {
    assert.ok(Date.now() < end, 'the dialog stays');
    const pixels = await settled(page, form, whole());
    if (background(formAlone) - background(pixels) < 10000) break;
  }
}

// Answers the dialog that the last click opened: types text and Enter.
async function answer(formAlone, earlier, text, shot) {
  const dialog = await waitForDialog(formAlone, earlier, shot);
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
  return dialog;
}

before(async () => {
  assert.ok(pageUrl, 'POCKEN_WEB_URL names the served page');
  mkdirSync(shots, { recursive: true });
  session = await launchBrowser();
  page = await session.browser.newPage();
  page.on('console', (message) => console.log(`page: ${message.text()}`));
  await page.goto(pageUrl);
  form = await waitForForm(page);
});

after(async () => {
  await session?.close();
});

test('the form paints at its size', async () => {
  await shoot('1-started');
  // The client area of a 1044 x 540 window, less its frame and title bar.
  assert.ok(form.width >= 1030 && form.width <= 1044, `width ${form.width}`);
  assert.ok(form.height >= 480 && form.height <= 540, `height ${form.height}`);
});

test('Reset fills the grid with the outbreak, as the save shows', async () => {
  const empty = await cropNow(page, form, grid);
  await press('reset');
  await waitForChange(page, form, grid, empty);
  files.reset = await save(null);
  await shoot('2-reset');
  const { patients, healed, dead } = decodeSave(files.reset);
  assert.equal(files.reset.length, 137 * 17 + 8);
  assert.deepEqual(patients.map((p) => p.id), Array.from({ length: 137 }, (_, i) => i + 1));
  assert.deepEqual(bandCounts(patients), [7, 30, 41, 24, 16, 9, 10]);
  assert.equal(healed, 1);
  assert.equal(dead, 0);
  assert.ok(patients.every((p) => p.day < 13 && p.healer === '' && !p.treated));
});

test('Behandeln asks "Weiterbehandlung", then "Erstheilung", and applies the typed points', async () => {
  // Patient 1 gets the box's text as its healer and a first treatment of 3.
  await click(page, form, ...rowOfPatient(1));
  await press('assign');
  await sleep(500);
  let shown = await settled(page, form, whole());
  await press('treat');
  await answer(shown, [], '3', '3-first-treatment');
  await waitForNoDialog(shown);
  // Patient 2 joins it: the follow-up of 4 goes to patient 1, the first treatment of 6 to 2.
  await click(page, form, ...rowOfPatient(2));
  await press('assign');
  await sleep(500);
  shown = await settled(page, form, whole());
  await press('treat');
  const followUp = await answer(shown, [], '4', '4-follow-up');
  await answer(shown, [followUp], '6', '5-first-treatment-after-follow-up');
  await waitForNoDialog(shown);
  await settled(page, form, grid);
  files.treated = await save(files.reset);
  await shoot('6-treated');
  const before = decodeSave(files.reset).patients;
  const now = decodeSave(files.treated).patients;
  assert.deepEqual(now[0], { ...before[0], lep: Math.min(32, before[0].lep + 3 + 4), healer: 'Heiler', treated: true });
  assert.deepEqual(now[1], { ...before[1], lep: Math.min(32, before[1].lep + 6), healer: 'Heiler', treated: true });
  assert.deepEqual(now.slice(2), before.slice(2));
});

test('Nächster Tag moves every patient on by a day', async () => {
  const shown = await cropNow(page, form, grid);
  await press('nextDay');
  await waitForChange(page, form, grid, shown);
  files.nextDay = await save(files.treated);
  await shoot('7-next-day');
  const before = decodeSave(files.treated).patients;
  decodeSave(files.nextDay).patients.forEach((patient, i) => {
    assert.equal(patient.day, before[i].day + 1, `patient ${i + 1}`);
    assert.ok(patient.lep <= before[i].lep, `patient ${i + 1} gained life points`);
  });
});

test('Speichern, a reload and Laden give back the same grid', async () => {
  const saved = {
    cells: await settled(page, form, cells),
    counts: await cropNow(page, form, counts),
    bands: await cropNow(page, form, bands),
  };
  await page.reload();
  form = await waitForForm(page);
  const fresh = await cropNow(page, form, grid);
  assert.ok(!(await cropNow(page, form, cells)).equals(saved.cells), 'a new start shows an empty grid');
  assert.ok((await storedFile(page, await saveFileOf(page))).equals(files.nextDay));
  await press('load');
  await waitForChange(page, form, grid, fresh);
  await shoot('8-loaded-after-reload');
  assertSamePixels(await settled(page, form, cells), saved.cells, cells, 'reloaded-grid');
  assertSamePixels(await cropNow(page, form, counts), saved.counts, counts, 'reloaded-counts');
  assertSamePixels(await cropNow(page, form, bands), saved.bands, bands, 'reloaded-bands');
});

test('the page downloads the stored Test.sav', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'pocken-download-'));
  try {
    const cdp = await session.browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    await page.click('#download');
    for (let tries = 0; !readdirSync(folder).includes('Test.sav') && tries < 100; tries += 1) {
      await sleep(100);
    }
    assert.ok(readFileSync(join(folder, 'Test.sav')).equals(files.nextDay));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test('a damaged upload gives the reader\'s error and leaves the roster as it was', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'pocken-upload-'));
  try {
    const damaged = join(folder, 'Test.sav');
    writeFileSync(damaged, files.nextDay.subarray(0, 1000));
    await (await page.$('#upload')).uploadFile(damaged);
    await page.waitForFunction(() => document.getElementById('storage-status').textContent !== '');
    const told = await page.$eval('#storage-status', (status) => status.textContent);
    assert.match(told, /^Test.sav hochgeladen/);
    const stored = await storedFile(page, await saveFileOf(page));
    assert.ok(stored.equals(files.nextDay.subarray(0, 1000)));
    const shown = await settled(page, form, whole());
    const shownCells = await settled(page, form, cells);
    await press('load');
    await waitForDialog(shown, [], '9-damaged-file-error');
    await page.keyboard.press('Enter');
    await waitForNoDialog(shown);
    assertSamePixels(await settled(page, form, cells), shownCells, cells, 'grid-after-damaged-load');
    await shoot('10-after-the-error');
    // The roster is the one from before: saving it writes the same bytes again.
    assert.ok((await save(files.nextDay.subarray(0, 1000))).equals(files.nextDay));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test('a click right after a dialog\'s OK acts on what the command left', async () => {
  // The roster is the one after Nächster Tag; patients 1 and 2 have been treated before, so
  // Behandeln asks "Weiterbehandlung" alone. Speichern is clicked at once after Enter: the
  // browser hands both on in that order, and the save must hold the treatment.
  const shown = await settled(page, form, whole());
  await press('treat');
  await waitForDialog(shown, [], '11-follow-up-then-save');
  await page.keyboard.type('2');
  await page.keyboard.press('Enter');
  await press('save');
  const saved = await waitForStoredChange(page, await saveFileOf(page), files.nextDay);
  await waitForNoDialog(shown);
  const before = decodeSave(files.nextDay).patients;
  const now = decodeSave(saved).patients;
  assert.deepEqual(now[0], { ...before[0], lep: Math.min(32, before[0].lep + 2) });
  assert.deepEqual(now[1], { ...before[1], lep: Math.min(32, before[1].lep + 2) });
  assert.deepEqual(now.slice(2), before.slice(2));
  files.followedUp = saved;
});

test('a click on the form behind a dialog leaves the keyboard with the dialog', async () => {
  // Patients 1 and 2 have been treated before: Behandeln asks "Weiterbehandlung" alone. The
  // click lands on the form's background, beside the grid and the controls.
  const shown = await settled(page, form, whole());
  await press('treat');
  await waitForDialog(shown, [], '12-follow-up-after-a-click-behind');
  await click(page, form, 500, 20);
  await sleep(150);
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  await waitForNoDialog(shown);
  const now = decodeSave(await save(files.followedUp)).patients;
  const before = decodeSave(files.followedUp).patients;
  assert.deepEqual(now[0], { ...before[0], lep: Math.min(32, before[0].lep + 1) });
  assert.deepEqual(now[1], { ...before[1], lep: Math.min(32, before[1].lep + 1) });
  assert.deepEqual(now.slice(2), before.slice(2));
});

test('a browser without WebGL runs the program: Reset fills the counts', async () => {
  // Qt draws the widgets into 2D canvases; the page asks nothing more of the browser.
  const bare = await launchBrowser({ args: ['--disable-webgl', '--disable-3d-apis'] });
  try {
    const tab = await bare.browser.newPage();
    await tab.goto(pageUrl);
    assert.equal(await tab.evaluate(() => document.createElement('canvas').getContext('webgl')),
      null);
    const painted = await waitForForm(tab, { timeout: 60000 });
    const shown = await settled(tab, painted, counts);
    await click(tab, painted, ...buttons.reset);
    await waitForChange(tab, painted, counts, shown);
  } finally {
    await bare.close();
  }
});
