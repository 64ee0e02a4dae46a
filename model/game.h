#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/care_actions.h"
#include "model/random_source.h"
#include "model/roster.h"
#include "model/status_pass.h"

namespace pocken {

// The whole game: the roster with its counters and the one random generator. Each command of
// the window is one operation here; it changes the game by the rules, runs the status passes
// the command runs, and returns the last pass's report for the window to draw (its texts are
// views of the roster, valid until the next operation). A game copies as one value, its
// generator's state included.
class Game {
 public:
  // A fresh game: an empty roster and random, seeded now.
  explicit Game(std::unique_ptr<RandomSource> random);

  // A game in the given state; random draws on from where it stands.
  Game(Roster roster, std::unique_ptr<RandomSource> random);

  Game(const Game& other);
  Game& operator=(const Game& other);
  Game(Game&&) noexcept = default;
  Game& operator=(Game&&) noexcept = default;
  ~Game() = default;

  // The same roster and a generator in the same state: a command that leaves the game equal to
  // what it was changed nothing, and is no step of undo or of the course.
  bool operator==(const Game& other) const;

  const Roster& roster() const { return roster_; }
  const RandomSource& random() const { return *random_; }

  // About the bytes of memory that the game holds, its names included.
  std::size_t Footprint() const;

  StatusReport ResetOutbreak();
  StatusReport NextDay();
  StatusReport AssignHealer(int patient, const std::string& healer);

  // A treatment asks for the follow-up group's amount first, if the plan has that group, then
  // for the first-treatment group's.
  TreatmentPlan PlanTreatment(const std::string& healer) const;

  // The report when the treatment ends with this step; nothing while healer's first-timers
  // still wait for their amount.
  std::optional<StatusReport> TreatFollowUps(const std::string& healer, std::int32_t amount);
  StatusReport TreatFirstTimers(const std::string& healer, std::int32_t amount);

  // The status pass alone, which a treatment that finds no patients runs after its message.
  StatusReport Refresh();

  StatusReport AddLifePoints(int patient, std::int32_t amount);
  StatusReport SpecialHealing(int patient);

  // Takes over a roster read from a file.
  StatusReport Load(Roster roster);

 private:
  // A pass tallies before it marks, so the commands that can make new marks run a second
  // pass, whose tally lists them.
  StatusReport Passes(int count);

  Roster roster_;
  std::unique_ptr<RandomSource> random_;
};

}  // namespace pocken
