// The page around the program: loads it with Qt's loader, and moves Test.sav between the
// browser's storage for this page and the user's disk. The program's working folder is
// kept in that storage; it reads an uploaded file only when Laden is clicked. The page asks
// the browser to keep that storage, and says so when it does not; its service worker keeps
// the page's files for visits without the network.
'use strict';

// Test.sav in emscripten's file system, in the folder that the program keeps in the
// browser's storage; known once the program has loaded.
let saveFile = null;

function element(id) {
  return document.getElementById(id);
}

function tell(text) {
  element('storage-status').textContent = text;
}

function download(fs) {
  if (!fs.analyzePath(saveFile).exists) {
    tell('Noch kein Test.sav gespeichert.');
    return;
  }
  const bytes = fs.readFile(saveFile);
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = 'Test.sav';
  link.click();
  // The browser reads the file after the click has returned.
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  tell('');
}

async function upload(module, input) {
  const file = input.files[0];
  if (!file) return;
  try {
    module.FS.writeFile(saveFile, new Uint8Array(await file.arrayBuffer()));
    await module.pockenStoreFolder();
    tell(`Test.sav hochgeladen (${file.size} Bytes); „Laden“ liest sie.`);
  } catch (error) {
    tell(`Test.sav konnte nicht gespeichert werden: ${error.message || error}`);
  } finally {
    input.value = '';
  }
}

function enableStorage(module) {
  const fs = module.FS;
  const input = element('upload');
  // Each control gives the keyboard back to the program when it is done: a click into the
  // program does not take it from a control of the page, whose Enter would act again.
  const backToProgram = () => module.pockenFocusProgram();
  element('download').onclick = () => {
    download(fs);
    backToProgram();
  };
  input.onchange = () => upload(module, input).finally(backToProgram);
  element('download').disabled = false;
  input.disabled = false;
  element('undo').onclick = () => {
    module.pockenUndo();
    backToProgram();
  };
  element('redo').onclick = () => {
    module.pockenRedo();
    backToProgram();
  };
}

// The program says whenever a step to undo or to redo comes or goes.
function showUndo(canUndo, canRedo) {
  element('undo').disabled = !canUndo;
  element('redo').disabled = !canRedo;
}

// The form's width: a screen narrower than it shows the page scaled down as a whole.
const formWidth = 1044;

function fitViewport() {
  const viewport = document.querySelector('meta[name="viewport"]');
  if (screen.width < formWidth) viewport.content = `width=${formWidth}, user-scalable=no`;
}

function cannotRun(reason) {
  const loading = element('loading');
  loading.hidden = false;
  loading.textContent = `Dieser Browser kann den Tharnel-Pocken-Simulator nicht ausführen: ${reason}`;
  element('screen').hidden = true;
}

// What the program needs of the browser, asked before the download. Qt draws its widgets
// into 2D canvases, so WebGL is not asked for: making a context to probe for it took 40 ms
// of every start.
function missingFeature() {
  if (typeof WebAssembly !== 'object') return 'Er hat kein WebAssembly.';
  return null;
}

// Asks the browser to keep the page's storage, which it may otherwise clear: under storage
// pressure, after days without a visit (Safari), or when a private window closes. What the
// browser answers afterwards is what counts: a private window may grant the request and
// still drop everything at its end, and says so only there.
async function keepStorage() {
  const notice = element('storage-kept');
  let kept = false;
  try {
    if (navigator.storage?.persist) {
      await navigator.storage.persist();
      kept = await navigator.storage.persisted();
    }
  } catch {
    kept = false;
  }
  notice.textContent = kept ? '' : 'Speicher nicht dauerhaft: der Browser darf das Spiel hier ' +
    'löschen. „Test.sav herunterladen“ sichert es.';
  notice.hidden = kept;
  notice.dataset.kept = kept ? 'ja' : 'nein';
}

// Registers the service worker that keeps the page's files, once the program has started
// and the browser is idle: its first install fetches and checks every file again, which
// would delay the form's first paint. A new version of the page that the browser finds
// waits until this page has loaded all of its own; then it takes over, and the next visit
// opens the new version whole.
async function keepPage(loaded) {
  if (!('serviceWorker' in navigator)) return;
  await loaded;
  await new Promise((idle) => (window.requestIdleCallback ?? setTimeout)(idle));
  const registration = await navigator.serviceWorker.register('service-worker.js');
  const takeOver = (worker) => {
    if (!worker) return;
    const ready = () => worker.state === 'installed' && worker.postMessage('take-over');
    if (!ready()) worker.addEventListener('statechange', ready);
  };
  takeOver(registration.waiting);
  takeOver(registration.installing);
  registration.addEventListener('updatefound', () => takeOver(registration.installing));
}

// The moments of the start that a trace of it shows beside Chromium's own (performance marks).
const mark = (name) => performance.mark(`pocken-${name}`);

// The program starts once the page's elements and scripts are there, without waiting for
// the page's icons, which the load event would.
document.addEventListener('DOMContentLoaded', async () => {
  mark('page-ready');
  fitViewport();
  keepStorage();
  const missing = missingFeature();
  if (missing) {
    cannotRun(missing);
    return;
  }
  const screen = element('screen');
  let programLoaded;
  keepPage(new Promise((resolve) => { programLoaded = resolve; })).catch((error) => {
    console.log(`The page's service worker: ${error.message || error}`);
  });
  // emscripten makes this object the program's module: FS appears on it once loaded.
  const config = {
    // A save's file reached the browser's storage only if this stays silent.
    onStorageError(reason) {
      tell(`Test.sav konnte nicht im Speicher des Browsers abgelegt werden: ${reason}`);
    },
    onUndoAvailable: showUndo,
    qt: {
      containerElements: [screen],
      entryFunction: window.tharnel_pocken_simulator_entry,
      onLoaded() {
        mark('program-started');
        element('loading').hidden = true;
        screen.hidden = false;
        saveFile = `${config.pockenFolder}/Test.sav`;
        enableStorage(config);
        programLoaded();
      },
      onExit(exit) {
        cannotRun(`das Programm wurde beendet (${exit.text || exit.code}).`);
      },
    },
  };
  try {
    mark('program-loading');
    await qtLoad(config);
  } catch (error) {
    cannotRun(error.message || String(error));
  }
});
