// The page on a tablet: a 1180 x 820 screen at a pixel ratio of 2 with a touch screen, once
// as an Android tablet and once as an iPad. Fingers tap and swipe as touch events, and text
// arrives as on-screen keyboards send it: a whole word inserted at once, or a composition
// and its commit. What a command did is read from Test.sav in the browser's storage.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { PNG } from 'pngjs';

import { launchBrowser, saveFileOf, storedFile, waitForStoredChange } from './browser.mjs';
import { decodeSave } from './save_file.mjs';

const pageUrl = process.env.POCKEN_WEB_URL;
const shots = process.env.POCKEN_WEB_SHOTS || '';

const screen = { width: 1180, height: 820, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const tablets = [
  {
    name: 'Android tablet',
    userAgent: 'Mozilla/5.0 (Linux; Android 14; SM-X710) AppleWebKit/537.36 (KHTML, like Gecko) ' +
      'Chrome/131.0.0.0 Safari/537.36',
    platform: 'Linux armv8l',
  },
  {
    name: 'iPad',
    userAgent: 'Mozilla/5.0 (iPad; CPU OS 17_5 like Mac OS X) AppleWebKit/605.1.15 ' +
      '(KHTML, like Gecko) Version/17.5 Mobile/15E148 Safari/604.1',
    platform: 'iPad',
  },
];

// Places in the form's client area, as the form lays its controls out.
const buttons = {
  reset: [200, 428], save: [453, 420], assign: [632, 116], treat: [632, 180], nextDay: [360, 348],
};
const healerBox = {
  text: [600, 58], arrow: [711, 58],
  // The opened list's entries, 13 pixels each, below the box's bottom edge at 69.
  entry: (k) => [600, 69 + 13 * k + 6],
};
// The middle of the grid's row shown as the n-th, which is patient n while the grid is at its top.
const rowOfPatient = (n) => [88, 48 + 24 * n + 12];

// How a finger is taken away: the browser's touchcancel ends it for the browser too; after
// the others, which the page cannot tell the browser of, the finger is still down there and
// lifts later.
const cancellations = {
  touchcancel: { name: 'the browser\'s touchcancel', lifts: false },
  pointercancel: { name: 'a pointercancel', lifts: true },
  capture: { name: 'its pointer capture taken by the page', lifts: true },
  hidden: { name: 'the page hidden', lifts: true },
  blur: { name: 'the window losing the focus', lifts: true },
};
// Where the finger goes down, and where a swipe draws it before it is taken away: six rows
// up, which the grid follows; taken away, the swipe stays there, though the finger goes on two
// rows before it lifts where the browser still has it.
const touchPlaces = {
  'a row of the grid': { from: rowOfPatient(6) },
  'Nächster Tag': { from: buttons.nextDay },
  'the middle of a swipe': { from: rowOfPatient(9), to: rowOfPatient(3), on: rowOfPatient(1), rows: 6 },
};
const cancelledTouches = [
  ...['touchcancel', 'pointercancel'].flatMap(
    (how) => Object.keys(touchPlaces).map((place) => ({ how, place }))),
  ...['capture', 'hidden', 'blur'].map((how) => ({ how, place: 'Nächster Tag' })),
  // Two fingers, the later one taken away.
  { how: 'pointercancel', place: 'Nächster Tag', beside: 'a row of the grid' },
];

// What the page's focused element is, looked for through Qt's shadow tree: whether it takes
// text (and so raises a tablet's keyboard), and whether it is Qt's own text input.
async function focused(page) {
  return page.evaluate(() => {
    let element = document.activeElement;
    while (element?.shadowRoot?.activeElement) element = element.shadowRoot.activeElement;
    if (!element) return { editable: false, qtTextInput: false, name: 'none' };
    const textTypes = ['text', 'search', 'email', 'number', 'tel', 'url', 'password'];
    const takesText = element.isContentEditable || element.tagName === 'TEXTAREA' ||
      (element.tagName === 'INPUT' && textTypes.includes(element.type));
    return {
      editable: takesText && element.inputMode !== 'none',
      qtTextInput: Object.hasOwn(element, 'data-qinputcontext'),
      name: `${element.tagName.toLowerCase()}${element.id ? `#${element.id}` : ''}` +
        `${element.className ? `.${element.className}` : ''}`,
    };
  });
}

// The windows that Qt shows, front last, as rectangles of the page.
async function windows(page) {
  return page.evaluate(() => {
    const root = document.getElementById('qt-shadow-container')?.shadowRoot;
    if (!root) return [];
    return Array.from(root.querySelectorAll('.qt-window'))
      .filter((element) => element.style.display !== 'none')
      .map((element) => {
        const canvas = element.querySelector('canvas.qt-window-content');
        const { x, y, width, height } = canvas.getBoundingClientRect();
        return { x, y, width, height, pixelWidth: canvas.width, pixelHeight: canvas.height };
      });
  });
}

async function waitForWindows(page, count, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    const shown = await windows(page);
    if (shown.length === count) return shown;
    assert.ok(Date.now() < end, `${count} windows, not ${shown.length}`);
    await sleep(100);
  }
}

// Waits until the window in front is another one than the given dialog, and gives it.
async function waitForOtherWindow(page, dialog, form, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const shown = await windows(page);
    const front = shown[shown.length - 1];
    if (shown.length === 2 && (front.width !== dialog.width || front.height !== dialog.height)) {
      await sleep(500);
      return { x: front.x - form.x, y: front.y - form.y, width: front.width, height: front.height };
    }
    assert.ok(Date.now() < end, 'no other window came');
    await sleep(100);
  }
}

class Tablet {
  constructor(kind) {
    this.kind = kind;
  }

  async open(browser) {
    this.context = await browser.createBrowserContext();
    this.page = await this.context.newPage();
    this.page.on('console', (message) => console.log(`${this.kind.name}: ${message.text()}`));
    this.cdp = await this.page.createCDPSession();
    await this.cdp.send('Emulation.setUserAgentOverride',
      { userAgent: this.kind.userAgent, platform: this.kind.platform });
    // Through puppeteer, which puts its own viewport back after a clipped screenshot.
    await this.page.setViewport(screen);
    await this.page.goto(pageUrl);
    [this.form] = await waitForWindows(this.page, 1);
    // The first paint comes a moment after the window.
    await sleep(1000);
  }

  // Fingers on the screen: each point of points is the finger of its place in the list.
  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map(([x, y], id) => ({ x: this.form.x + x, y: this.form.y + y, id })),
    });
  }

  // A tap, and the time until the next one begins.
  async tap(x, y, pace = 550) {
    await this.touch('touchStart', [[x, y]]);
    await sleep(50);
    await this.touch('touchEnd', []);
    await sleep(pace - 50);
  }

  // A finger drawn from one place to another in steps a screen's frame apart, as a swipe moves.
  async swipe([fromX, fromY], [toX, toY], duration = 200) {
    const steps = Math.max(2, Math.round(duration / 16));
    await this.touch('touchStart', [[fromX, fromY]]);
    for (let step = 1; step <= steps; step += 1) {
      await sleep(duration / steps);
      const x = fromX + ((toX - fromX) * step) / steps;
      const y = fromY + ((toY - fromY) * step) / steps;
      await this.touch('touchMove', [[x, y]]);
    }
    await this.touch('touchEnd', []);
    await sleep(1500);
  }

  async press(name) {
    await this.tap(...buttons[name]);
  }

  // Keeps, from now on, where each finger went down on the page, its pointer id and where the
  // page last saw it, as the page sees them: a test takes a finger away by its id, as the
  // browser does.
  async watchPointers() {
    await this.page.evaluate(() => {
      window.pockenPointers = [];
      window.addEventListener('pointerdown', (event) => window.pockenPointers.push({
        id: event.pointerId, x: event.clientX, y: event.clientY, primary: event.isPrimary,
        now: { x: event.clientX, y: event.clientY },
      }), true);
      window.addEventListener('pointermove', (event) => {
        const pointer = window.pockenPointers.findLast((p) => p.id === event.pointerId);
        if (pointer) pointer.now = { x: event.clientX, y: event.clientY };
      }, true);
    });
  }

  // Takes the finger that went down at [x, y] and is now at [toX, toY] away without its
  // lifting, as a tablet's system does when it takes the finger over (the home indicator, a
  // back swipe, the notification shade, a call), once Qt has seen it there: how is one of
  // cancellations. Gives whether Qt held such a finger.
  async takeAway(how, [x, y], [toX, toY] = [x, y]) {
    if (how === 'touchcancel') {
      await this.touch('touchCancel', []);
      return true;
    }
    const onPage = (px, py) => ({ x: this.form.x + px, y: this.form.y + py });
    return this.page.evaluate(async (way, at, to) => {
      const down = window.pockenPointers.findLast(
        (pointer) => Math.hypot(pointer.x - at.x, pointer.y - at.y) < 1);
      const root = document.getElementById('qt-shadow-container').shadowRoot;
      const holder = down && Array.from(root.querySelectorAll('*'))
        .find((element) => element.hasPointerCapture(down.id));
      if (!holder) return false;
      // The browser hands the page a finger's moves with its next frame: the finger is taken
      // once Qt's element has had the last one (Qt's listener there runs before this one).
      await new Promise((resolve) => {
        const moved = () => {
          if (Math.hypot(down.now.x - to.x, down.now.y - to.y) >= 1) return;
          holder.removeEventListener('pointermove', moved);
          resolve();
        };
        holder.addEventListener('pointermove', moved);
        moved();
      });
      switch (way) {
        case 'pointercancel':
          holder.dispatchEvent(new PointerEvent('pointercancel', {
            pointerId: down.id, pointerType: 'touch', isPrimary: down.primary, bubbles: true,
            composed: true,
          }));
          return true;
        case 'capture':
          // The page's bar takes the finger's pointer capture: the finger goes on there.
          document.getElementById('storage').setPointerCapture(down.id);
          return true;
        case 'hidden':
          // Hidden, and shown again while the finger stays on the screen.
          Object.defineProperty(document, 'hidden', { value: true, configurable: true });
          Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
          document.dispatchEvent(new Event('visibilitychange'));
          delete document.hidden;
          delete document.visibilityState;
          document.dispatchEvent(new Event('visibilitychange'));
          return true;
        case 'blur':
          window.dispatchEvent(new FocusEvent('blur'));
          window.dispatchEvent(new FocusEvent('focus'));
          return true;
        default:
          throw new Error(`no way to take a finger away: ${way}`);
      }
    }, how, onPage(x, y), onPage(toX, toY));
  }

  // A tap on one of the page's own controls, by its id.
  async tapElement(id, pace = 550) {
    const { x, y } = await this.page.evaluate((name) => {
      const box = document.getElementById(name).getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    }, id);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 0 }] });
    await sleep(50);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(pace - 50);
  }

  async enabled(id) {
    return this.page.evaluate((name) => !document.getElementById(name).disabled, id);
  }

  async save(previous) {
    await this.press('save');
    return decodeSave(await waitForStoredChange(this.page, await saveFileOf(this.page), previous));
  }

  async stored() {
    return storedFile(this.page, await saveFileOf(this.page));
  }

  // An on-screen keyboard's word, as Android's and iOS's keyboards send a suggestion.
  async insertText(text) {
    await this.cdp.send('Input.insertText', { text });
    await sleep(300);
  }

  // A composition, as a keyboard types a letter it builds (an accent, a long press), then
  // its commit.
  async compose(text) {
    await this.cdp.send('Input.imeSetComposition',
      { text, selectionStart: text.length, selectionEnd: text.length });
    await sleep(100);
    await this.cdp.send('Input.insertText', { text });
    await sleep(300);
  }

  // A key of the on-screen keyboard that sends a key event of its own (not text).
  async key(key, windowsVirtualKeyCode) {
    for (const type of ['rawKeyDown', 'keyUp']) {
      await this.cdp.send('Input.dispatchKeyEvent', { type, key, code: key, windowsVirtualKeyCode });
    }
  }

  async dialog() {
    const [, shown] = await waitForWindows(this.page, 2);
    await sleep(500);
    return {
      x: shown.x - this.form.x, y: shown.y - this.form.y,
      width: shown.width, height: shown.height,
    };
  }

  async shoot(name) {
    if (shots) await this.page.screenshot({ path: join(shots, `tablet-${this.kind.platform.split(' ')[0]}-${name}.png`) });
  }

  async close() {
    await this.context?.close();
  }
}

// Where a dialog's text field and buttons lie, found in its pixels: the field is the white
// box, OK and Cancel stand at the bottom right.
async function dialogControls(tablet, dialog) {
  const png = PNG.sync.read(Buffer.from(await tablet.page.screenshot({
    type: 'png',
    clip: { x: tablet.form.x + dialog.x, y: tablet.form.y + dialog.y, width: dialog.width, height: dialog.height },
  })));
  const scale = png.width / dialog.width;
  let top = png.height, bottom = -1, left = png.width, right = -1;
  for (let y = 0; y < png.height; y += 1) {
    for (let x = 0; x < png.width; x += 1) {
      const at = (y * png.width + x) * 4;
      if (png.data[at] === 255 && png.data[at + 1] === 255 && png.data[at + 2] === 255) {
        top = Math.min(top, y); bottom = Math.max(bottom, y);
        left = Math.min(left, x); right = Math.max(right, x);
      }
    }
  }
  assert.ok(right >= 0, 'the dialog has a text field');
  const field = [dialog.x + (left + right) / 2 / scale, dialog.y + (top + bottom) / 2 / scale];
  const buttonRow = dialog.y + dialog.height - 22;
  return {
    field,
    ok: [dialog.x + dialog.width - 130, buttonRow],
    cancel: [dialog.x + dialog.width - 45, buttonRow],
  };
}

let session;

before(async () => {
  assert.ok(pageUrl, 'POCKEN_WEB_URL names the served page');
  session = await launchBrowser();
});

after(async () => {
  await session?.close();
});

for (const kind of tablets) {
  describe(`on an ${kind.name}`, () => {
    const tablet = new Tablet(kind);
    let last;

    before(async () => {
      await tablet.open(session.browser);
    });

    after(async () => {
      await tablet.close();
    });

    test('the form shows whole at its size, drawn at the screen\'s pixel ratio', async () => {
      await tablet.shoot('1-started');
      const { form } = tablet;
      assert.equal(form.width, 1044);
      assert.equal(form.height, 540);
      assert.ok(form.x >= 0 && form.x + form.width <= screen.width, `x ${form.x}`);
      assert.ok(form.y >= 0 && form.y + form.height <= screen.height, `y ${form.y}`);
      assert.equal(form.pixelWidth, 2 * form.width);
      assert.equal(form.pixelHeight, 2 * form.height);
      assert.equal((await focused(tablet.page)).editable, false, 'nothing editable at the start');
    });

    test('a tap on Reset presses it and leaves nothing editable focused', async () => {
      await tablet.press('reset');
      assert.equal((await focused(tablet.page)).editable, false, JSON.stringify(await focused(tablet.page)));
      last = await tablet.save(null);
      assert.equal(last.patients.length, 137);
      assert.ok(last.patients.every((p) => p.healer === '' && !p.treated));
      assert.equal((await focused(tablet.page)).editable, false);
    });

    test('a tap on a row makes that patient current for the command', async () => {
      await tablet.tap(...rowOfPatient(3));
      assert.equal((await focused(tablet.page)).editable, false, 'a tap on the grid');
      await tablet.press('assign');
      const now = await tablet.save(await tablet.stored());
      assert.equal(now.patients[2].healer, 'Heiler');
      assert.deepEqual(now.patients.filter((p) => p.healer !== '').map((p) => p.id), [3]);
      last = now;
    });

    test('a tap on the box\'s arrow opens its list, and a tap on an entry picks it', async () => {
      await tablet.tap(...healerBox.arrow);
      await tablet.shoot('3-list-open');
      // The list opens below the box: its entries are the blank one, then the healers.
      await tablet.tap(...healerBox.entry(1));
      await tablet.press('assign');
      const now = await tablet.save(await tablet.stored());
      assert.equal(now.patients[2].healer, 'Tamberic');
      last = now;
    });

    test('a tap into the box raises the keyboard, and what it types arrives once', async () => {
      await tablet.tap(...healerBox.text);
      const box = await focused(tablet.page);
      assert.ok(box.qtTextInput, `the text input has the focus, not ${box.name}`);
      // The keyboard's own keys clear the box: the end of the text, then back to its start.
      await tablet.key('End', 35);
      for (let k = 0; k < 'Tamberic'.length; k += 1) await tablet.key('Backspace', 8);
      await tablet.insertText('Jörg');
      await tablet.compose('é');
      await tablet.insertText('ß');
      await tablet.tap(...rowOfPatient(4));
      await tablet.press('assign');
      const now = await tablet.save(await tablet.stored());
      assert.equal(now.patients[3].healer, 'Jörgéß');
      last = now;
    });

    test('a dialog\'s field takes the keyboard\'s digits, and a tap on OK applies them', async () => {
      await tablet.press('treat');
      // Patient 3 (Tamberic) is not the box's healer: patient 4 alone gets the first treatment.
      const dialog = await tablet.dialog();
      await tablet.shoot('4-dialog');
      const controls = await dialogControls(tablet, dialog);
      await tablet.tap(...controls.field);
      const field = await focused(tablet.page);
      assert.ok(field.qtTextInput, `the text input has the focus, not ${field.name}`);
      await tablet.insertText('1');
      await tablet.compose('2');
      await tablet.tap(...controls.ok);
      await waitForWindows(tablet.page, 1);
      assert.equal((await focused(tablet.page)).editable, false, 'the keyboard goes with the dialog');
      const before = last.patients;
      const now = await tablet.save(await tablet.stored());
      assert.deepEqual(now.patients[3], { ...before[3], lep: Math.min(32, before[3].lep + 12), treated: true });
      assert.deepEqual(now.patients.filter((_, i) => i !== 3), before.filter((_, i) => i !== 3));
      last = now;
    });

    test('a tap on Cancel answers the dialog; its empty answer gives the error report, whose OK a tap answers', async () => {
      // Patient 4 is treated now: Behandeln asks "Weiterbehandlung" alone, which offers no
      // number, so that Cancel gives the reader of the amount an empty text.
      await tablet.press('treat');
      const dialog = await tablet.dialog();
      const controls = await dialogControls(tablet, dialog);
      await tablet.tap(...controls.cancel);
      const report = await waitForOtherWindow(tablet.page, dialog, tablet.form);
      await tablet.shoot('5-error-report');
      await tablet.tap(report.x + report.width - 50, report.y + report.height - 22);
      await waitForWindows(tablet.page, 1);
      await tablet.press('save');
      await sleep(1500);
      assert.deepEqual(decodeSave(await tablet.stored()), last);
    });

    test('a tap on the form behind a dialog leaves the keyboard with the dialog\'s field', async () => {
      // Patient 4 alone is the box's healer's and treated: Behandeln asks "Weiterbehandlung".
      await tablet.press('treat');
      const dialog = await tablet.dialog();
      const controls = await dialogControls(tablet, dialog);
      await tablet.tap(...controls.field);
      await tablet.insertText('1');
      // The form's background, beside the grid and the controls.
      await tablet.tap(500, 20);
      const field = await focused(tablet.page);
      assert.ok(field.qtTextInput, `the text input has the focus, not ${field.name}`);
      await tablet.insertText('2');
      await tablet.tap(...controls.ok);
      await waitForWindows(tablet.page, 1);
      const before = last.patients;
      const now = await tablet.save(await tablet.stored());
      assert.deepEqual(now.patients[3], { ...before[3], lep: Math.min(32, before[3].lep + 12) });
      assert.deepEqual(now.patients.filter((_, i) => i !== 3), before.filter((_, i) => i !== 3));
      last = now;
    });

    test('a swipe scrolls the patient grid and leaves the current patient', async () => {
      // Patient 4 is current since the tap into its row.
      const before = await tablet.page.screenshot();
      await tablet.swipe(rowOfPatient(8), rowOfPatient(1));
      await tablet.shoot('2-swiped');
      assert.ok(!(await tablet.page.screenshot()).equals(before), 'the grid scrolled');
      await tablet.tap(...healerBox.text);
      await tablet.insertText('X');
      await tablet.press('assign');
      const now = await tablet.save(await tablet.stored());
      assert.deepEqual(now.patients.filter((p) => p.healer !== '').map((p) => [p.id, p.healer]),
        [[3, 'Tamberic'], [4, 'JörgéßX']]);
      last = now;
    });

    test('a pinch or a double tap does not zoom the page, and a long press shows no menu', async () => {
      await tablet.cdp.send('Input.synthesizePinchGesture',
        { x: 300, y: 15, scaleFactor: 3, relativeSpeed: 800, gestureSourceType: 'touch' });
      await tablet.cdp.send('Input.synthesizeTapGesture',
        { x: 600, y: 15, tapCount: 2, gestureSourceType: 'touch' });
      await sleep(500);
      assert.equal(await tablet.page.evaluate(() => window.visualViewport.scale), 1);
      const style = await tablet.page.evaluate(() => {
        const css = getComputedStyle(document.body);
        return { touchAction: css.touchAction, userSelect: css.userSelect, callout: css.webkitTouchCallout };
      });
      assert.equal(style.touchAction, 'none');
      assert.equal(style.userSelect, 'none');
      let menus = 0;
      await tablet.page.exposeFunction('pockenMenu', () => { menus += 1; });
      await tablet.page.evaluate(() => document.addEventListener('contextmenu', (event) => {
        if (!event.defaultPrevented) window.pockenMenu();
      }));
      await tablet.cdp.send('Input.synthesizeTapGesture',
        { x: tablet.form.x + 300, y: tablet.form.y + 200, duration: 1500, gestureSourceType: 'touch' });
      await sleep(500);
      assert.equal(menus, 0);
    });

    test('turned upright, narrower than the form, the page shows the form whole, scaled', async () => {
      const upright = { ...screen, width: screen.height, height: screen.width };
      await tablet.page.setViewport(upright);
      await tablet.page.reload();
      const [form] = await waitForWindows(tablet.page, 1);
      const layoutWidth = await tablet.page.evaluate(() => window.innerWidth);
      // Scaled, the form's width may round to a fraction of a pixel above its own.
      assert.ok(form.x >= 0 && form.x + form.width <= layoutWidth + 1,
        `the form ${JSON.stringify(form)} in a page ${layoutWidth} wide`);
      assert.ok(layoutWidth <= form.width + 40, `the page is ${layoutWidth} wide, not the form's`);
      await sleep(1000);
      await tablet.shoot('5-upright');
    });
  });
}

// A game master's pace at the table: taps 0.15 s apart and more, and swipes short and long,
// slow and quick, each checked against the file that Speichern then writes.
for (const kind of tablets) {
  describe(`at a hand's pace on an ${kind.name}`, () => {
    const tablet = new Tablet(kind);
    let bytes = null;
    let healers;  // patient number to healer, as the game should now hold them

    const savedHealers = async () => {
      await tablet.press('save');
      bytes = await waitForStoredChange(tablet.page, await saveFileOf(tablet.page), bytes);
      return Object.fromEntries(decodeSave(bytes).patients.filter((p) => p.healer !== '')
        .map((p) => [p.id, p.healer]));
    };

    before(async () => {
      await tablet.open(session.browser);
      await tablet.press('reset');
      healers = await savedHealers();
      assert.deepEqual(healers, {});
    });

    after(async () => {
      await tablet.close();
    });

    for (const [pace, patient] of [[150, 3], [250, 5], [400, 7]]) {
      test(`Speichern, a row and Heiler zuweisen, tapped ${pace / 1000} s apart`, async () => {
        await tablet.tap(...buttons.save, pace);
        await tablet.tap(...rowOfPatient(patient), pace);
        await tablet.tap(...buttons.assign, pace);
        await sleep(1000);
        healers[patient] = 'Heiler';
        assert.deepEqual(await savedHealers(), healers);
      });
    }

    for (const [pace, patient, entry, healer] of
      [[150, 2, 1, 'Tamberic'], [250, 4, 2, 'Elvane'], [400, 6, 3, 'Quintorin']]) {
      test(`a row, the box's arrow, ${healer} and Heiler zuweisen, tapped ${pace / 1000} s apart`, async () => {
        await tablet.tap(...rowOfPatient(patient), pace);
        await tablet.tap(...healerBox.arrow, pace);
        await tablet.tap(...healerBox.entry(entry), pace);
        await tablet.tap(...buttons.assign, pace);
        await sleep(1000);
        healers[patient] = healer;
        assert.deepEqual(await savedHealers(), healers);
      });
    }

    // Which patient the top row shows after a swipe: the one that Heiler zuweisen (for the
    // box's last entry, Quintorin) gives to a tap on that row.
    let top = 1;
    for (const [rows, duration, most] of [[3, 1000, 4], [6, 1500, 7], [3, 150, 10], [6, 250, 19]]) {
      const speed = duration >= 1000 ? 'slowly' : 'quickly';
      test(`a swipe of ${rows} rows, ${speed}, moves the grid ${rows} rows${speed === 'quickly' ? ' and coasts a little' : ''}`, async () => {
        await tablet.swipe(rowOfPatient(rows + 2), rowOfPatient(2), duration);
        await tablet.tap(...rowOfPatient(1));
        await tablet.press('assign');
        const now = await savedHealers();
        const shown = Object.keys(now).map(Number).filter((n) => healers[n] !== now[n]);
        assert.equal(shown.length, 1, `one patient newly assigned, not ${JSON.stringify(now)}`);
        const moved = shown[0] - top;
        assert.ok(moved >= rows - 1 && moved <= most, `the grid moved ${moved} rows`);
        [top] = shown;
        healers = now;
      });
    }
  });

  describe(`the page's undo buttons on an ${kind.name}`, () => {
    const tablet = new Tablet(kind);
    let bytes = null;

    const saved = async () => {
      await tablet.press('save');
      bytes = await waitForStoredChange(tablet.page, await saveFileOf(tablet.page), bytes);
      return bytes;
    };
    const buttonsEnabled = async () => [await tablet.enabled('undo'), await tablet.enabled('redo')];

    before(async () => {
      await tablet.open(session.browser);
    });

    after(async () => {
      await tablet.close();
    });

    test('Rückgängig and Wiederholen, tapped at a hand\'s pace, step back and forth through the commands', async () => {
      assert.deepEqual(await buttonsEnabled(), [false, false]);
      await tablet.press('reset');
      const reset = await saved();
      await tablet.tap(...buttons.nextDay);
      const nextDay = await saved();
      assert.deepEqual(await buttonsEnabled(), [true, false]);

      await tablet.tapElement('undo', 150);
      assert.deepEqual(await saved(), reset);
      assert.deepEqual(await buttonsEnabled(), [true, true]);

      await tablet.tapElement('redo', 150);
      assert.deepEqual(await saved(), nextDay);
      assert.deepEqual(await buttonsEnabled(), [true, false]);

      // Both steps back, a hand's pace apart: the game before the reset, with nothing in it.
      await tablet.tapElement('undo', 150);
      await tablet.tapElement('undo', 150);
      await sleep(500);
      const fresh = decodeSave(await saved());
      assert.ok(fresh.patients.every((p) => p.id === 0 && p.healer === ''), 'the game before the reset');
      assert.deepEqual(await buttonsEnabled(), [false, true]);
      assert.equal((await focused(tablet.page)).editable, false, 'no keyboard rises');
    });
  });

  describe(`a touch taken away on an ${kind.name}`, () => {
    const tablet = new Tablet(kind);
    const pace = 150;
    let bytes = null;

    const saved = async () => {
      await tablet.press('save');
      bytes = await waitForStoredChange(tablet.page, await saveFileOf(tablet.page), bytes);
      return decodeSave(bytes);
    };

    before(async () => {
      await tablet.open(session.browser);
      await tablet.watchPointers();
    });

    after(async () => {
      await tablet.close();
    });

    for (const { how, place, beside } of cancelledTouches) {
      const { name, lifts } = cancellations[how];
      const fingers = beside ? ` beside a finger on ${beside}` : '';
      test(`${name} on ${place}${fingers} does nothing, and taps ${pace / 1000} s apart land`, async () => {
        // A fresh outbreak whose current patient is the one given Tamberic.
        await tablet.press('reset');
        await tablet.tap(...rowOfPatient(2), 250);
        await tablet.tap(...healerBox.arrow, 250);
        await tablet.tap(...healerBox.entry(1), 250);
        await tablet.press('assign');
        const start = await saved();
        const current = start.patients.filter((p) => p.healer === 'Tamberic').map((p) => p.id);
        assert.equal(current.length, 1, `one current patient, not ${JSON.stringify(current)}`);

        const { from, to, on, rows = 0 } = touchPlaces[place];
        const down = beside ? [touchPlaces[beside].from, from] : [from];
        for (let count = 1; count <= down.length; count += 1) {
          await tablet.touch('touchStart', down.slice(0, count));
          await sleep(50);
        }
        if (to) {
          for (let step = 1; step <= 8; step += 1) {
            await sleep(16);
            const at = from.map((a, k) => a + ((to[k] - a) * step) / 8);
            await tablet.touch('touchMove', [...down.slice(0, -1), at]);
          }
        }
        assert.ok(await tablet.takeAway(how, from, to), 'the finger was down, in Qt\'s capture');
        if (lifts) {
          if (on) await tablet.touch('touchMove', [...down.slice(0, -1), on]);
          await tablet.touch('touchEnd', []);
        }
        await sleep(pace);

        // The current patient is the one it was, or after a swipe the one as many rows on in
        // the row where it was; and no day went by.
        if (rows) await tablet.tap(...rowOfPatient(2), pace);
        await tablet.tap(...healerBox.arrow, pace);
        await tablet.tap(...healerBox.entry(2), pace);
        await tablet.tap(...buttons.assign, pace);
        const assigned = await saved();
        const given = current[0] + rows;
        assert.deepEqual(assigned.patients,
          start.patients.map((p) => (p.id === given ? { ...p, healer: 'Elvane' } : p)));

        for (let day = 1; day <= 4; day += 1) await tablet.tap(...buttons.nextDay, pace);
        const later = await saved();
        assert.deepEqual(later.patients.map((p) => p.day), assigned.patients.map((p) => p.day + 4));
      });
    }
  });
}
