import { launchBrowser, waitForForm, click } from './browser.mjs';
import { setTimeout as sleep } from 'node:timers/promises';
const url = process.argv[2];
const s = await launchBrowser();
const page = await s.browser.newPage();
page.on('console', (m) => console.log('page:', m.text()));
await page.evaluateOnNewDocument(() => {
  const describe = (e) => e ? `${e.tagName}${e.id ? '#' + e.id : ''}.${e.className}` : 'null';
  const hook = (root, name) => root.addEventListener('focusin', (ev) => {
    console.log(`focusin(${name}) ${describe(ev.target)} ${new Error().stack.split('\n').slice(2, 6).join(' | ')}`);
  }, true);
  hook(document, 'doc');
  const orig = HTMLElement.prototype.focus;
  HTMLElement.prototype.focus = function (...a) {
    console.log(`focus() on ${describe(this)} from ${new Error().stack.split('\n').slice(2, 5).join(' | ')}`);
    return orig.apply(this, a);
  };
  const origBlur = HTMLElement.prototype.blur;
  HTMLElement.prototype.blur = function (...a) { console.log(`blur() on ${describe(this)}`); return origBlur.apply(this, a); };
});
await page.goto(url);
const form = await waitForForm(page);
console.log('form', JSON.stringify(form));
for (const [x, y] of [[200, 428], [88, 84], [632, 116]]) { await click(page, form, x, y); await sleep(700); }
console.log('--- click treat');
await click(page, form, 632, 180);
await sleep(3000);
console.log('--- type 7');
await page.keyboard.type('7');
await sleep(500);
await page.screenshot({ path: '/tmp/diag/dialog.png' });
await page.keyboard.press('Enter');
await sleep(1000);
await s.close();
