#include <emscripten.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "savefile/file_error.h"
#include "savefile/persistent_folder.h"

// The files that emscripten's IDBFS holds in memory are written to the browser's IndexedDB,
// and read back from it, only by a sync; each sync writes every changed file whole in one
// transaction, so the storage holds a save's old file or its new one, never a part.

namespace pocken::persistent_folder {
namespace {

// The home folder of emscripten's file system, which the page knows too.
constexpr const char* kFolder = "/home/web_user";

bool opened = false;
int openError = 0;

// 0, or the errno of the failure; the program waits for the browser meanwhile (asyncify).
// clang-format off
EM_ASYNC_JS(int, MountFolder, (const char* folder), {
  const path = UTF8ToString(folder);
  try {
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
  } catch (error) {
    return error.errno || ERRNO_CODES.EIO;
  }
  return new Promise(resolve => FS.syncfs(true, error => resolve(error ? error.errno || ERRNO_CODES.EIO : 0)));
});

// populate: from the storage into memory; else from memory into the storage.
EM_ASYNC_JS(int, SyncFolder, (int populate), {
  return new Promise(resolve => FS.syncfs(populate !== 0, error => resolve(error ? error.errno || ERRNO_CODES.EIO : 0)));
});
// clang-format on

void Sync(bool populate, FileStep step) {
  if (openError != 0) FailFile(step, std::generic_category().message(openError));
  if (!opened) return;
  if (const int error = SyncFolder(populate ? 1 : 0)) {
    FailFile(step, std::generic_category().message(error));
  }
}

}  // namespace

void Open() {
  openError = MountFolder(kFolder);
  if (openError == 0 && ::chdir(kFolder) != 0) openError = errno;
  opened = openError == 0;
}

void Store() {
  Sync(false, FileStep::kWrite);
}

void Refresh() {
  Sync(true, FileStep::kOpen);
}

}  // namespace pocken::persistent_folder
