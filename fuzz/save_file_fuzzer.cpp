// Feeds arbitrary bytes to the save-file reader. Besides crashing, it fails when a file the
// reader accepts does not write back to the bytes it came from, or when a file it rejects
// changes the roster that was live before the load.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/care_actions.h"
#include "model/disease_course.h"
#include "model/roster.h"
#include "model/status_pass.h"
#include "savefile/save_format.h"
#include "tests/support/scripted_random.h"
#include "tests/support/whole_treatment.h"

namespace {

using namespace pocken;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "save file fuzzer: %s\n", what);
  std::abort();
}

// A load usually lands on a running outbreak, not on the all-zero start.
Roster RunningOutbreak() {
  test_support::ScriptedRandom random(&test_support::ScriptedRandom::Highest);
  Roster roster;
  ResetOutbreak(roster, random);
  AssignHealer(roster, 1, "Tamberic");
  AssignHealer(roster, 2, "\xC4rztin");
  test_support::TreatWith(roster, "Tamberic", 3, 5);
  AdvanceDay(roster, random);
  StatusPass(roster);
  return roster;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Roster kBefore = RunningOutbreak();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Decoded into a temporary and only then assigned, as a load does.
  Roster live = kBefore;
  try {
    live = DecodeRoster(bytes);
  } catch (const FormatError&) {
    if (live != kBefore) Fail("a rejected file changed the live roster");
    return 0;
  }

  const std::string written = EncodeRoster(live);
  if (written.size() > size || bytes.substr(0, written.size()) != written) {
    Fail("an accepted file does not write back to the bytes it was read from");
  }
  if (DecodeRoster(written) != live) Fail("a written file does not read back to its roster");

  // What the program does next with a loaded roster: the status pass, and the next day.
  // Always the highest draw, so that a crashing input replays exactly.
  test_support::ScriptedRandom random(&test_support::ScriptedRandom::Highest);
  StatusPass(live);
  AdvanceDay(live, random);
  StatusPass(live);
  return 0;
}
