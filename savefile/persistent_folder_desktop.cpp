#include "savefile/persistent_folder.h"

// The working folder lies on a disk, which keeps every file as it is written.

namespace pocken::persistent_folder {

void Open() {}

void Store() {}

void Refresh() {}

}  // namespace pocken::persistent_folder
