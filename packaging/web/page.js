// The page around the program: loads it into the canvas, and moves Test.sav between the
// browser's storage for this page and the user's disk. The program's working folder is
// kept in that storage; it reads an uploaded file only when Laden is clicked.
'use strict';

const saveFile = '/home/web_user/Test.sav';

function element(id) {
  return document.getElementById(id);
}

function tell(text) {
  element('storage-status').textContent = text;
}

function storeFolder(fs) {
  return new Promise((resolve, reject) => fs.syncfs(false, error => (error ? reject(error) : resolve())));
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

async function upload(fs, input) {
  const file = input.files[0];
  if (!file) return;
  try {
    fs.writeFile(saveFile, new Uint8Array(await file.arrayBuffer()));
    await storeFolder(fs);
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
  const backToProgram = () => element('qtcanvas').focus();
  element('download').onclick = () => {
    download(fs);
    backToProgram();
  };
  input.onchange = () => upload(fs, input).finally(backToProgram);
  element('download').disabled = false;
  input.disabled = false;
}

function cannotRun(reason) {
  const loading = element('loading');
  loading.hidden = false;
  loading.textContent = `Dieser Browser kann den Tharnel-Pocken-Simulator nicht ausführen: ${reason}`;
  element('qtcanvas').hidden = true;
}

window.addEventListener('load', () => {
  const canvas = element('qtcanvas');
  const qtLoader = QtLoader({
    canvasElements: [canvas],
    showLoader() {},
    showError: cannotRun,
    showExit() {
      cannotRun(`das Programm wurde beendet (${qtLoader.exitText || qtLoader.exitCode}).`);
    },
    showCanvas() {
      element('loading').hidden = true;
      canvas.hidden = false;
      const waitForModule = setInterval(() => {
        const module = qtLoader.module();
        if (!module) return;
        clearInterval(waitForModule);
        enableStorage(module);
      }, 50);
    },
  });
  qtLoader.loadEmscriptenModule('tharnel-pocken-simulator');
});
