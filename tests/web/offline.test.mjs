// The page as a tablet keeps it: installable from its manifest, opened and played from its
// service worker's cache with the network gone, replaced whole by a new version on the next
// visit, and telling the user when the browser does not keep its storage. The page is served
// here by a server of the test's own, which can go away as a network does, and which can
// serve a second version of the page at the same address.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, resolve, sep } from 'node:path';
import { after, before, beforeEach, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { PNG } from 'pngjs';

import {
  click, cropNow, launchBrowser, saveFileOf, settled, storedFile, waitForChange, waitForForm,
  waitForStoredChange,
} from './browser.mjs';
import { bandCounts, decodeSave } from './save_file.mjs';

const site = process.env.POCKEN_WEB_SITE;
const shots = process.env.POCKEN_WEB_SHOTS || mkdtempSync(join(tmpdir(), 'pocken-shots-'));
const checkout = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');

// Places in the form's client area, as the form lays its controls out.
const grid = { x: 48, y: 48, width: 473, height: 241 };
const cells = { x: 129, y: 48, width: 321, height: 241 };
const buttons = { reset: [200, 428], save: [453, 420], load: [557, 420] };

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};

// A static server for one folder at a time. While it is down, every connection is cut as a
// lost network cuts it; the paths asked for meanwhile are kept.
function startServer(folder) {
  const server = { folder, down: false, askedWhileDown: [] };
  server.http = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://server').pathname);
    if (server.down) {
      server.askedWhileDown.push(path);
      request.socket.destroy();
      return;
    }
    const file = resolve(server.folder, `.${path.endsWith('/') ? `${path}index.html` : path}`);
    let bytes;
    try {
      if (!file.startsWith(server.folder + sep)) throw new Error('outside');
      bytes = readFileSync(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
    response.end(bytes);
  });
  return new Promise((done) => server.http.listen(0, '127.0.0.1', () => {
    server.origin = `http://127.0.0.1:${server.http.address().port}`;
    done(server);
  }));
}

let server;
let session;
let page;
let form;
const folders = [];

async function shoot(name, tab = page) {
  await tab.screenshot({ path: join(shots, `${name}.png`) });
}

async function press(name) {
  await click(page, form, ...buttons[name]);
}

// The network as the page and its service worker see it, on or off.
async function setOffline(offline) {
  server.down = offline;
  const conditions = { offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
  const targets = [page.target(), ...session.browser.targets().filter((t) => t.type() === 'service_worker')];
  for (const target of targets) {
    const cdp = await target.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', conditions);
    await cdp.detach();
  }
}

async function cacheNames() {
  return page.evaluate(() => caches.keys());
}

// A copy of the page's folder with its changes made, and its service worker written anew for
// them by the same step that the install runs.
function newVersion(from, change) {
  const folder = mkdtempSync(join(tmpdir(), 'pocken-site-'));
  folders.push(folder);
  cpSync(from, folder, { recursive: true });
  change(folder);
  execFileSync('cmake', [`-DPOCKEN_SITE=${folder}`, '-P',
    join(checkout, 'packaging', 'web', 'service-worker.cmake')], { stdio: 'inherit' });
  return folder;
}

function rewrite(folder, name, edit) {
  const file = join(folder, name);
  writeFileSync(file, edit(readFileSync(file, 'utf8')));
}

// What of a version the open page runs: its title and the marker of a changed program.
async function runningVersion() {
  return page.evaluate(() => ({ title: document.title, marker: window.pockenBuild ?? null }));
}

// Each test starts with the network on, whatever the one before left.
beforeEach(async () => {
  if (page && server.down) await setOffline(false);
});

before(async () => {
  assert.ok(site, 'POCKEN_WEB_SITE names the folder of the installed page');
  mkdirSync(shots, { recursive: true });
  server = await startServer(resolve(site));
  session = await launchBrowser();
  page = await session.browser.newPage();
  page.on('console', (message) => console.log(`page: ${message.text()}`));
});

after(async () => {
  await session?.close();
  server?.http.close();
  server?.http.closeAllConnections();
  for (const folder of folders) rmSync(folder, { recursive: true, force: true });
});

test('the manifest names the page, its colours and its icons at their sizes', async () => {
  const html = await (await fetch(`${server.origin}/index.html`)).text();
  assert.match(html, /<link rel="manifest" href="manifest.json">/);
  const response = await fetch(`${server.origin}/manifest.json`);
  assert.equal(response.status, 200);
  const manifest = await response.json();
  assert.equal(manifest.name, 'Tharnel-Pocken-Simulator');
  assert.ok(manifest.short_name && manifest.short_name.length <= 12, 'a short name for a home screen');
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.background_color.toUpperCase(), '#E3E3E3');
  assert.equal(manifest.theme_color.toUpperCase(), '#E3E3E3');
  assert.equal(manifest.lang, 'de');
  // Relative, so that the page works in any folder of any server.
  assert.equal(manifest.start_url, './');
  assert.equal(manifest.scope, './');
  const found = [];
  for (const icon of manifest.icons) {
    const served = await fetch(new URL(icon.src, `${server.origin}/manifest.json`));
    assert.equal(served.status, 200, icon.src);
    const png = PNG.sync.read(Buffer.from(await served.arrayBuffer()));
    assert.equal(icon.type, 'image/png');
    assert.equal(icon.sizes, `${png.width}x${png.height}`, icon.src);
    // A maskable icon fills its square: a launcher cuts its own shape out of it.
    const opaqueCorner = png.data[3] === 255;
    assert.equal(opaqueCorner, icon.purpose === 'maskable', `${icon.src}: its corner`);
    const colours = new Set();
    for (let at = 0; at < png.data.length; at += 4) colours.add(png.data.readUInt32BE(at));
    assert.ok(colours.size > 50, `${icon.src} is a drawing`);
    found.push(`${icon.purpose} ${icon.sizes}`);
  }
  for (const needed of ['any 192x192', 'any 512x512', 'maskable 512x512']) {
    assert.ok(found.includes(needed), `an icon ${needed}`);
  }
  const touchIcon = html.match(/<link rel="apple-touch-icon" href="([^"]+)">/);
  assert.ok(touchIcon, 'an icon for Safari\'s home screen');
  const png = PNG.sync.read(Buffer.from(await (await fetch(`${server.origin}/${touchIcon[1]}`)).arrayBuffer()));
  assert.equal(png.width, 180);
  assert.equal(png.height, 180);
});

test('after one visit, the service worker keeps every file of the page', async () => {
  await page.goto(`${server.origin}/`);
  form = await waitForForm(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  const names = await cacheNames();
  assert.equal(names.length, 1, `the caches: ${names}`);
  const kept = await page.evaluate(async (name) => {
    const cache = await caches.open(name);
    return (await cache.keys()).map((request) => new URL(request.url).pathname).sort();
  }, names[0]);
  assert.deepEqual(kept, ['/icon-180.png', '/icon-192.png', '/icon-512.png',
    '/icon-maskable-512.png', '/index.html', '/io.github.tharnel.PockenSimulator.svg',
    '/manifest.json', '/page.js', '/qtloader.js', '/tharnel-pocken-simulator.js',
    '/tharnel-pocken-simulator.wasm']);
});

test('Chromium can install the page: its manifest and worker have no fault', async () => {
  const cdp = await page.createCDPSession();
  const manifest = await cdp.send('Page.getAppManifest', {});
  assert.equal(manifest.url, `${server.origin}/manifest.json`);
  assert.deepEqual(manifest.errors, []);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  await cdp.detach();
});

test('with the network gone, a reload paints the form, and Reset, Speichern, a reload and Laden work', async () => {
  await setOffline(true);
  await page.reload();
  form = await waitForForm(page);
  await shoot('offline-1-started');
  const empty = await cropNow(page, form, grid);
  await press('reset');
  await waitForChange(page, form, grid, empty);
  await press('save');
  const saved = await waitForStoredChange(page, await saveFileOf(page), null);
  assert.equal(saved.length, 137 * 17 + 8);
  assert.deepEqual(bandCounts(decodeSave(saved).patients), [7, 30, 41, 24, 16, 9, 10]);
  const shown = await settled(page, form, cells);
  await shoot('offline-2-reset-saved');
  await page.reload();
  form = await waitForForm(page);
  const fresh = await cropNow(page, form, grid);
  assert.ok(!(await cropNow(page, form, cells)).equals(shown), 'a new start shows an empty grid');
  assert.ok((await storedFile(page, await saveFileOf(page))).equals(saved));
  await press('load');
  await waitForChange(page, form, grid, fresh);
  assert.ok((await settled(page, form, cells)).equals(shown), 'Laden gives back the saved grid');
  await shoot('offline-3-loaded');
  // Nothing but the browser's look for a new service worker went to the network.
  assert.deepEqual([...new Set(server.askedWhileDown)].filter((path) => path !== '/service-worker.js'), []);
  await setOffline(false);
});

test('a second version of the page replaces the first on the next visit, whole', async () => {
  const first = await runningVersion();
  const [firstCache] = await cacheNames();
  server.folder = newVersion(site, (folder) => {
    rewrite(folder, 'index.html', (text) => text.replace('<title>Tharnel-Pocken-Simulator</title>',
      '<title>Tharnel-Pocken-Simulator 2</title>'));
    rewrite(folder, 'tharnel-pocken-simulator.js', (text) => `${text}\nwindow.pockenBuild = 2;\n`);
  });
  // The visit that finds the new version still runs the old one, every file of it.
  await page.reload();
  form = await waitForForm(page);
  assert.deepEqual(await runningVersion(), first);
  // Once that page has loaded, the new version takes over, and the old cache goes.
  await page.waitForFunction(async (old) => {
    const names = await caches.keys();
    return names.length === 1 && names[0] !== old;
  }, { polling: 200 }, firstCache);
  await page.reload();
  form = await waitForForm(page);
  assert.deepEqual(await runningVersion(), { title: 'Tharnel-Pocken-Simulator 2', marker: 2 });
  // The new version is all in its cache: it opens without the network too.
  await setOffline(true);
  await page.reload();
  form = await waitForForm(page);
  assert.deepEqual(await runningVersion(), { title: 'Tharnel-Pocken-Simulator 2', marker: 2 });
  await setOffline(false);
});

test('a server halfway through an update gives no mix: the page stays as it was', async () => {
  const second = server.folder;
  const [secondCache] = await cacheNames();
  // A third version whose program changed again after its worker was written: a server
  // that has the new worker and index.html but not yet the program that goes with them.
  server.folder = newVersion(second, (folder) => rewrite(folder, 'index.html',
    (text) => text.replace('Simulator 2</title>', 'Simulator 3</title>')));
  rewrite(server.folder, 'tharnel-pocken-simulator.js', (text) => `${text}\nwindow.pockenBuild = 3;\n`);
  const state = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    const worker = registration.installing ?? registration.waiting;
    if (!worker) return 'no new worker';
    const settles = () => ['installed', 'activated', 'redundant'].includes(worker.state);
    if (!settles()) {
      await new Promise((done) => worker.addEventListener('statechange', () => settles() && done()));
    }
    return worker.state;
  });
  assert.equal(state, 'redundant');
  assert.deepEqual(await cacheNames(), [secondCache]);
  await page.reload();
  form = await waitForForm(page);
  assert.deepEqual(await runningVersion(), { title: 'Tharnel-Pocken-Simulator 2', marker: 2 });
});

// The notice beside the bar's controls, as the user sees it, once the page knows the answer.
async function storageNotice(context, answer) {
  const tab = await context.newPage();
  if (answer !== undefined) {
    await tab.evaluateOnNewDocument((kept) => {
      navigator.storage.persist = async () => kept;
      navigator.storage.persisted = async () => kept;
    }, answer);
  }
  await tab.goto(`${server.origin}/`);
  await tab.waitForFunction(() => document.getElementById('storage-kept').dataset.kept);
  const notice = await tab.$eval('#storage-kept', (element) => {
    const box = element.getBoundingClientRect();
    const bar = document.getElementById('storage').getBoundingClientRect();
    const upload = document.getElementById('upload').getBoundingClientRect();
    return {
      text: element.innerText, shown: box.width > 0 && box.height > 0,
      inBar: box.top >= bar.top && box.bottom <= bar.bottom, besideControls: box.left >= upload.right,
    };
  });
  return { tab, notice };
}

test('the page says plainly when the browser does not keep its storage', async () => {
  const context = await session.browser.createBrowserContext();
  try {
    const refused = await storageNotice(context, false);
    assert.ok(refused.notice.shown, 'the notice shows');
    assert.ok(refused.notice.inBar && refused.notice.besideControls, 'beside the bar\'s controls');
    assert.match(refused.notice.text, /nicht dauerhaft/);
    assert.match(refused.notice.text, /„Test.sav herunterladen“/);
    await shoot('storage-not-kept', refused.tab);
    const granted = await storageNotice(context, true);
    assert.ok(!granted.notice.shown, 'no notice when the storage is kept');
    // What this Chromium itself answers, the page shows.
    const own = await storageNotice(context, undefined);
    const kept = await own.tab.evaluate(() => navigator.storage.persisted());
    console.log(`Chromium keeps the page's storage: ${kept}`);
    assert.equal(own.notice.shown, !kept);
  } finally {
    await context.close();
  }
});
