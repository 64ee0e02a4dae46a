// The working folder in the browser's persistent storage for the page (emscripten's IDBFS),
// linked into the program before emscripten's own start (--pre-js). A sync with the storage
// finishes only later in the browser's event loop, and the program does not wait for the
// browser: the folder is read from the storage before main() starts, each save is stored
// after it has written its file, and what another tab stored is read again whenever the page
// is shown again. Syncs run one after the other, in the order asked for.
(() => {
  // emscripten's home folder. The program enters it at its start, and the page finds
  // Test.sav there (Module.pockenFolder).
  const folder = '/home/web_user';
  // EIO, for failures that carry no errno of their own (those of IndexedDB itself).
  const ioError = 29;
  const waiting = [];
  let syncing = false;

  function next() {
    if (syncing || waiting.length === 0) return;
    const { populate, resolve, reject } = waiting.shift();
    syncing = true;
    FS.syncfs(populate, (error) => {
      syncing = false;
      if (error) reject(error);
      else resolve();
      next();
    });
  }

  // populate: from the storage into memory; else from memory into the storage.
  function sync(populate) {
    return new Promise((resolve, reject) => {
      waiting.push({ populate, resolve, reject });
      next();
    });
  }

  function errnoOf(error) {
    return (error && error.errno) || ioError;
  }

  // To the page, which says so beside its controls.
  function tellPage(error) {
    if (Module.onStorageError) Module.onStorageError((error && error.message) || String(error));
  }

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(() => {
    try {
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
    } catch (error) {
      Module.pockenFolderError = errnoOf(error);
      return;
    }
    addRunDependency('pocken-folder');
    performance.mark('pocken-storage-reading');
    sync(true)
      .catch((error) => {
        Module.pockenFolderError = errnoOf(error);
      })
      .finally(() => {
        performance.mark('pocken-storage-read');
        removeRunDependency('pocken-folder');
      });
    if (typeof document === 'object') {
      document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'visible' && !Module.pockenFolderError) {
          sync(true).catch(tellPage);
        }
      });
    }
  });

  Module.pockenFolder = folder;

  // For the program at its start: 0 once it works in the folder, or the errno of the failure
  // to mount the folder, to read it from the storage or to enter it.
  Module.pockenEnterFolder = () => {
    if (Module.pockenFolderError) return Module.pockenFolderError;
    try {
      FS.chdir(folder);
      return 0;
    } catch (error) {
      return errnoOf(error);
    }
  };

  // For the program after a save, and for the page after it put a file into the folder.
  Module.pockenStoreFolder = () => sync(false);
  Module.pockenStoreFolderLater = () => {
    Module.pockenStoreFolder().catch(tellPage);
  };
})();
