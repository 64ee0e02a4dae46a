// Figures of the program in the browser, measured side by side in one run: the size of what
// a user downloads, raw and compressed as a server compresses it, and the time from opening
// the page to the painted form beside a bare Qt window built the same way. Each page is
// opened in a fresh browser context, so nothing comes from a cache.
//   node startup.mjs <program page URL> <bare window page URL> <site folder> [runs]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

import { launchBrowser, waitForForm } from './browser.mjs';

const [programUrl, bareUrl, site, runsText = '5'] = process.argv.slice(2);
const runs = Number(runsText);
const downloaded = ['index.html', 'page.js', 'qtloader.js', 'tharnel-pocken-simulator.js',
  'tharnel-pocken-simulator.wasm', 'io.github.tharnel.PockenSimulator.svg'];

const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;
let raw = 0, gzip = 0, brotli = 0;
for (const name of downloaded) {
  const bytes = readFileSync(join(site, name));
  raw += bytes.length;
  gzip += gzipSync(bytes, { level: 6 }).length;
  brotli += brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
}
console.log(`download: ${kib(raw)} raw, ${kib(gzip)} gzip -6, ${kib(brotli)} brotli -11`);

async function timeToPaint(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const start = Date.now();
    await page.goto(url);
    await waitForForm(page);
    return Date.now() - start;
  } finally {
    await context.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const session = await launchBrowser();
try {
  const times = { program: [], bare: [] };
  for (let run = 0; run < runs; run += 1) {
    times.program.push(await timeToPaint(session.browser, programUrl));
    times.bare.push(await timeToPaint(session.browser, bareUrl));
  }
  console.log(`to the painted form: program ${median(times.program)} ms ` +
    `(${times.program.join(', ')}), bare window ${median(times.bare)} ms (${times.bare.join(', ')})`);
} finally {
  await session.close();
}
