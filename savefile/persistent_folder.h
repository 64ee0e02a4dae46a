#pragma once

// Keeping the working folder's files beyond the process. A disk keeps what is written by
// itself (persistent_folder_desktop.cpp); in the browser the working folder is the page's
// persistent storage (emscripten's IDBFS), which holds a file only once it has been synced
// there (persistent_folder_wasm.cpp). Failures are thrown as a FileFault.

namespace pocken::persistent_folder {

// Once at start-up: makes the working folder the persistent one, holding what it held
// when the program last stored it.
void Open();

// After a save: stores the working folder's files persistently.
void Store();

// Before a load: takes up what reached the persistent storage from elsewhere meanwhile (a
// file uploaded on the page, a save in another tab).
void Refresh();

}  // namespace pocken::persistent_folder
