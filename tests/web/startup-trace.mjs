// Where the time from opening a page to its painted form goes: Chromium's trace of one
// opening in a fresh browser context, summed per kind of work on the page's main thread
// (compiling and running the program, the storage, painting), and the moments the page
// marks (performance.mark) on the way.
//   node startup-trace.mjs <page URL> [top]
import { launchBrowser, waitForForm } from './browser.mjs';

const [url, topText = '15'] = process.argv.slice(2);
const categories = ['devtools.timeline', 'v8', 'v8.wasm', 'blink.user_timing', 'loading'];

const session = await launchBrowser();
try {
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  await page.tracing.start({ categories });
  const start = Date.now();
  await page.goto(url);
  await waitForForm(page);
  const painted = Date.now() - start;
  const trace = JSON.parse(new TextDecoder().decode(await page.tracing.stop()));
  const marks = await page.evaluate(() => performance.getEntriesByType('mark')
    .map(({ name, startTime }) => [name, Math.round(startTime)]));
  await context.close();

  const events = trace.traceEvents;
  const threads = new Map();
  for (const event of events) {
    if (event.name === 'thread_name') threads.set(`${event.pid}:${event.tid}`, event.args.name);
  }
  const mainThreads = new Set([...threads].filter(([, name]) => name === 'CrRendererMain')
    .map(([key]) => key));
  // Complete events at the top of the main thread's stack, summed by name.
  const totals = new Map();
  let end = -Infinity;
  for (const event of events.filter((e) => e.ph === 'X' && mainThreads.has(`${e.pid}:${e.tid}`))
    .sort((a, b) => a.ts - b.ts)) {
    if (event.ts < end) continue;
    end = event.ts + (event.dur ?? 0);
    const detail = event.args?.data?.url ? ` ${event.args.data.url.split('/').pop()}` : '';
    const key = `${event.name}${detail}`;
    totals.set(key, (totals.get(key) ?? 0) + (event.dur ?? 0) / 1000);
  }
  console.log(`to the painted form: ${painted} ms`);
  for (const [name, at] of marks) console.log(`mark ${name}: ${at} ms`);
  for (const [name, ms] of [...totals].sort((a, b) => b[1] - a[1]).slice(0, Number(topText))) {
    console.log(`${ms.toFixed(0).padStart(6)} ms  ${name}`);
  }
} finally {
  await session.close();
}
