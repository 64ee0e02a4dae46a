#include <emscripten.h>

#include <system_error>

#include "savefile/file_error.h"
#include "savefile/persistent_folder.h"

// The files that emscripten's IDBFS holds in memory are written to the browser's IndexedDB,
// and read back from it, only by a sync; each sync writes every changed file whole in one
// transaction, so the storage holds a save's old file or its new one, never a part. The
// folder and its syncs are persistent_folder_wasm.js's: the folder is read before main()
// starts, and a save's sync ends after the save has returned, without the program waiting.

namespace pocken::persistent_folder {
namespace {

bool opened = false;
int openError = 0;

// clang-format off
// Makes the folder the working folder: 0, or the errno of the failure to mount it, to read
// it from the storage or to enter it.
EM_JS(int, EnterFolder, (), {
  return Module.pockenEnterFolder();
});

// Starts storing the folder; a failure reaches the page (Module.onStorageError).
EM_JS(void, StoreFolderLater, (), {
  Module.pockenStoreFolderLater();
});
// clang-format on

void FailIfUnopened(FileStep step) {
  if (openError != 0) FailFile(step, std::generic_category().message(openError));
}

}  // namespace

void Open() {
  openError = EnterFolder();
  opened = openError == 0;
}

void Store() {
  FailIfUnopened(FileStep::kWrite);
  if (opened) StoreFolderLater();
}

void Refresh() {
  // What reached the storage from elsewhere is in memory already: the page's upload writes
  // there too, and another tab's save is read when this page is shown again.
  FailIfUnopened(FileStep::kOpen);
}

}  // namespace pocken::persistent_folder
