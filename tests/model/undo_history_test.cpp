#include "model/undo_history.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace pocken {
namespace {

// A script of steps on a history of ints, where each command adds one to the state and every
// state weighs 10, or 1000 where the script says C.
struct HistoryCase {
  const char* name;
  std::size_t depth;
  std::size_t budget;
  std::string steps;  // c, C: a command, u: undo, r: redo
  int state;
  bool canUndo;
  bool canRedo;
};

void PrintTo(const HistoryCase& c, std::ostream* out) {
  *out << c.name;
}

class UndoHistoryTest : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(UndoHistoryTest, StepsBackAndForth) {
  const HistoryCase& c = GetParam();
  UndoHistory<int> history(c.depth, c.budget);
  int state = 0;
  for (const char step : c.steps) {
    if (step == 'c' || step == 'C') {
      history.Record(state, step == 'c' ? 10 : 1000);
      ++state;
    } else if (step == 'u') {
      state = history.Undo(state, 10);
    } else {
      state = history.Redo(state, 10);
    }
  }
  EXPECT_EQ(state, c.state);
  EXPECT_EQ(history.CanUndo(), c.canUndo);
  EXPECT_EQ(history.CanRedo(), c.canRedo);
}

const HistoryCase kHistories[] = {
    {"Fresh", 100, 10000, "", 0, false, false},
    {"OneCommand", 100, 10000, "c", 1, true, false},
    {"UndoneToTheStart", 100, 10000, "ccuu", 0, false, true},
    {"RedoneToTheEnd", 100, 10000, "ccuurr", 2, true, false},
    {"ANewCommandDropsTheRedo", 100, 10000, "cccuuc", 2, true, false},
    {"UndoThenRedoThenUndo", 100, 10000, "ccuru", 1, true, true},
    {"TheOldestGoBeyondTheDepth", 2, 10000, "cccccuu", 3, false, true},
    {"AHundredStepsBack", 100, 10000, std::string(100, 'c') + std::string(100, 'u'), 0, false,
     true},
    {"AsManyAsTheBudgetHolds", 100, 100, "cccccccccccc" + std::string(10, 'u'), 2, false, true},
    {"AStateBeyondTheBudgetIsNotKept", 100, 100, "ccC", 3, false, false},
    {"TheStepsAfterAHeavyStateAreKept", 100, 100, "ccCcu", 3, false, true},
};

INSTANTIATE_TEST_SUITE_P(Scripts, UndoHistoryTest, ::testing::ValuesIn(kHistories),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UndoHistoryTest, RefusesAStepThatIsNotThere) {
  UndoHistory<int> history(100, 100);
  EXPECT_THROW(history.Undo(0, 10), std::logic_error);
  EXPECT_THROW(history.Redo(0, 10), std::logic_error);
}

}  // namespace
}  // namespace pocken
