#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "model/course.h"
#include "model/game.h"
#include "model/random_source.h"
#include "model/roster.h"

namespace pocken::test_support {

// A game with its course, played as the window plays it: each command that changed the game
// records its entry.
struct PlayedGame {
  Roster roster;
  Course course;
};

// A reset and days days of assignments, treatments, special effects and healings, with
// healer names of nameLength bytes. The generator is the program's own, from its fixed start.
inline PlayedGame PlayGame(int days, std::size_t nameLength = 6) {
  Game game(Roster{}, std::make_unique<ClockSeededRandom>());
  Course course(game.roster());
  const auto run = [&](auto command, auto entry) {
    const Game before = game;
    command(game);
    if (game != before) course.Record(entry(before.roster(), game.roster()), game.roster());
  };
  const std::string healer(nameLength, 'E');
  run([](Game& g) { g.ResetOutbreak(); },
      [](const Roster&, const Roster& after) { return ResetEntry(after); });
  for (int n = 1; n <= kPatientCount; n += 5) {
    run([&](Game& g) { g.AssignHealer(n, healer); },
        [&](const Roster& before, const Roster& after) {
          return HealerEntry(before, after, n, healer);
        });
  }
  for (int day = 1; day <= days; ++day) {
    const TreatmentPlan plan = game.PlanTreatment(healer);
    if (plan.HasPatients()) {
      run(
          [&](Game& g) {
            if (plan.followUps) g.TreatFollowUps(healer, 3);
            if (plan.firstTreatments) g.TreatFirstTimers(healer, 4);
          },
          [&](const Roster& before, const Roster& after) {
            return TreatEntry(before, after, healer,
                              plan.followUps ? std::optional<std::int32_t>(3) : std::nullopt,
                              plan.firstTreatments ? std::optional<std::int32_t>(4) : std::nullopt);
          });
    }
    const int n = 1 + day % kPatientCount;
    run([&](Game& g) { g.AddLifePoints(n, day % 2 == 0 ? 5 : -3); },
        [&](const Roster& before, const Roster& after) {
          return SpecialEffectEntry(before, after, n, day % 2 == 0 ? 5 : -3);
        });
    if (day % 3 == 0) {
      const int healed = n % kPatientCount + 1;
      run([&](Game& g) { g.SpecialHealing(healed); },
          [&](const Roster& before, const Roster& after) {
            return SpecialHealingEntry(before, after, healed);
          });
    }
    run([](Game& g) { g.NextDay(); }, NextDayEntry);
  }
  return {game.roster(), std::move(course)};
}

}  // namespace pocken::test_support
