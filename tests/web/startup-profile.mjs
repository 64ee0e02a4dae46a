// Where the time of one opening of a page goes, by function: V8's sampling profiler over the
// DevTools protocol, from the page's opening in a fresh browser context to its painted form,
// each function's own time and its time with what it calls. WebAssembly functions have their
// names only in a build linked with emscripten's --profiling-funcs.
//   node startup-profile.mjs <page URL> [top] [text each listed line holds, as a file name]
import { launchBrowser, waitForForm } from './browser.mjs';

const [url, topText = '40', filter = ''] = process.argv.slice(2);
const top = Number(topText);

function nameOf(node) {
  const { functionName, url: script } = node.callFrame;
  return `${functionName || '(anonymous)'} ${script.split('/').pop()}`;
}

// Each sample's time goes to its function (own) and once to each function on its stack (total).
function timesByFunction(profile) {
  const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
  const parents = new Map();
  for (const node of profile.nodes) for (const child of node.children ?? []) parents.set(child, node.id);
  const own = new Map();
  const total = new Map();
  const add = (map, name, ms) => map.set(name, (map.get(name) ?? 0) + ms);
  profile.samples.forEach((sampled, index) => {
    const ms = (profile.timeDeltas[index + 1] ?? 0) / 1000;
    add(own, nameOf(nodes.get(sampled)), ms);
    const onStack = new Set();
    for (let id = sampled; id !== undefined; id = parents.get(id)) onStack.add(nameOf(nodes.get(id)));
    for (const name of onStack) add(total, name, ms);
  });
  return { own, total };
}

function print(title, times) {
  console.log(`--- ${title}`);
  for (const [name, ms] of [...times].filter(([name]) => name.includes(filter))
    .sort((a, b) => b[1] - a[1]).slice(0, top)) {
    console.log(`${ms.toFixed(1).padStart(8)} ms  ${name}`);
  }
}

const session = await launchBrowser();
try {
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  const devtools = await page.createCDPSession();
  await devtools.send('Profiler.enable');
  await devtools.send('Profiler.setSamplingInterval', { interval: 200 });
  await devtools.send('Profiler.start');
  const start = Date.now();
  await page.goto(url);
  await waitForForm(page);
  console.log(`to the painted form: ${Date.now() - start} ms`);
  const { profile } = await devtools.send('Profiler.stop');
  await context.close();
  const { own, total } = timesByFunction(profile);
  print('own time', own);
  print('with what it calls', total);
} finally {
  await session.close();
}
