#pragma once

// What another program does between a save's open and its lock: the test process's flock
// runs an action first, at the next calls.

#include <functional>

namespace pocken::test_support {

// Runs action before each of the next times calls of flock in this process.
void AtLock(std::function<void()> action, int times = 1);

}  // namespace pocken::test_support
