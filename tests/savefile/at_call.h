#pragma once

// What the system does at a call in the test program: the test process's fsync, ftruncate
// and close run an action first, and may fail as a disk that fails does, once, on a
// descriptor that the test picks.

#include <functional>

namespace pocken::test_support {

enum class Call { kFsync, kFtruncate, kClose };

// At the next call of call on a descriptor that picked accepts, action runs first; the call
// then fails with error (a close still closes, as Linux's does), or is made as usual where
// error is 0.
void AtCall(Call call, std::function<bool(int fd)> picked, std::function<void()> action,
            int error = 0);

// Whether fd is open on a folder.
bool IsFolder(int fd);

// Whether fd is open on the file that the name Test.sav leads to.
bool IsTheSaveFile(int fd);

}  // namespace pocken::test_support
