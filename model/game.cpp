#include "model/game.h"

#include <utility>

#include "model/disease_course.h"

namespace pocken {

Game::Game(std::unique_ptr<RandomSource> random) : random_(std::move(random)) {
  random_->Randomize();
}

Game::Game(Roster roster, std::unique_ptr<RandomSource> random)
    : roster_(std::move(roster)), random_(std::move(random)) {}

Game::Game(const Game& other) : roster_(other.roster_), random_(other.random_->Clone()) {}

Game& Game::operator=(const Game& other) {
  if (this != &other) *this = Game(other);
  return *this;
}

bool Game::operator==(const Game& other) const {
  return roster_ == other.roster_ && random_->SameState(*other.random_);
}

std::size_t Game::Footprint() const {
  std::size_t bytes = sizeof(Game) + sizeof(Roster);
  for (const Patient& patient : roster_.patients) bytes += patient.healer.capacity();
  return bytes;
}

StatusReport Game::ResetOutbreak() {
  pocken::ResetOutbreak(roster_, *random_);
  return Passes(1);
}

StatusReport Game::NextDay() {
  AdvanceDay(roster_, *random_);
  return Passes(2);
}

StatusReport Game::AssignHealer(int patient, const std::string& healer) {
  pocken::AssignHealer(roster_, patient, healer);
  return Passes(1);
}

TreatmentPlan Game::PlanTreatment(const std::string& healer) const {
  return pocken::PlanTreatment(roster_, healer);
}

std::optional<StatusReport> Game::TreatFollowUps(const std::string& healer, std::int32_t amount) {
  pocken::TreatFollowUps(roster_, healer, amount);
  if (PlanTreatment(healer).firstTreatments) return std::nullopt;
  return Passes(1);
}

StatusReport Game::TreatFirstTimers(const std::string& healer, std::int32_t amount) {
  pocken::TreatFirstTimers(roster_, healer, amount);
  return Passes(1);
}

StatusReport Game::Refresh() {
  return Passes(1);
}

StatusReport Game::AddLifePoints(int patient, std::int32_t amount) {
  pocken::AddLifePoints(roster_, patient, amount);
  return Passes(2);
}

StatusReport Game::SpecialHealing(int patient) {
  pocken::SpecialHealing(roster_, patient);
  return Passes(2);
}

StatusReport Game::Load(Roster roster) {
  roster_ = std::move(roster);
  return Passes(1);
}

StatusReport Game::Passes(int count) {
  StatusReport report = StatusPass(roster_);
  for (int pass = 1; pass < count; ++pass) report = StatusPass(roster_);
  return report;
}

}  // namespace pocken
