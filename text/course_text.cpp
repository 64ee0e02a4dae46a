#include "text/course_text.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "text/integer_text.h"
#include "text/windows1252.h"

namespace pocken::text {
namespace {

constexpr std::string_view kArrow = " → ";

std::string Signed(std::int32_t amount) {
  return (amount >= 0 ? "+" : "") + IntegerText(amount);
}

std::string Name(const CourseName& name) {
  return Utf8FromWindows1252(name.text) + (name.cut ? "…" : "");
}

// "12, 40", or none where the list is empty.
std::string Patients(const std::vector<int>& patients, std::string_view none) {
  if (patients.empty()) return std::string(none);
  std::string text;
  for (const int n : patients) {
    if (!text.empty()) text += ", ";
    text += IntegerText(n);
  }
  return text;
}

std::string Counts(std::int32_t healed, std::int32_t dead, std::int32_t lastDay) {
  return "Geheilt " + IntegerText(healed) + ", Tot " + IntegerText(dead) + ", Letzter Tag " +
         IntegerText(lastDay);
}

// "; gestorben 13; geheilt 4" for the marks of any command but the night, which names both.
std::string Marks(const CourseOutcome& outcome) {
  std::string text;
  if (!outcome.died.empty()) text += "; gestorben " + Patients(outcome.died, "");
  if (!outcome.healed.empty()) text += "; geheilt " + Patients(outcome.healed, "");
  return text;
}

std::string Ceiling(const LifePointsChange& change, std::int32_t amount) {
  return HeldAtCeiling(change, amount) ? " (Obergrenze " + IntegerText(kLifePointsCeiling) + ")"
                                       : "";
}

std::string Group(std::string_view name, const TreatedGroup& group) {
  std::string text(name);
  text += " " + Signed(group.amount) + " für ";
  if (group.reached.empty()) return text + "niemanden";
  for (std::size_t i = 0; i < group.reached.size(); ++i) {
    const LifePointsChange& change = group.reached[i];
    if (i > 0) text += ", ";
    text += IntegerText(change.patient) + Ceiling(change, group.amount);
  }
  return text;
}

struct Describe {
  const CourseOutcome& outcome;

  std::string operator()(const ResetCommand&) const { return "Reset: neuer Ausbruch"; }

  std::string operator()(const NextDayCommand& night) const {
    return "Nächster Tag: gestorben " + Patients(outcome.died, "keiner") + "; geheilt " +
           Patients(outcome.healed, "keiner") + "; " + IntegerText(night.worse) + " schlechter, " +
           IntegerText(night.better) + " besser; " +
           Counts(night.healedCount, night.deadCount, night.lastDayCount);
  }

  std::string operator()(const HealerCommand& assigned) const {
    const std::string healer = assigned.healer.text.empty() && !assigned.healer.cut
                                   ? "keinen Heiler"
                                   : Name(assigned.healer);
    return "Heiler zuweisen: " + IntegerText(assigned.patient) + " bekommt " + healer +
           Marks(outcome);
  }

  std::string operator()(const TreatCommand& treat) const {
    std::string groups;
    for (const auto& [name, group] : {std::pair{"Weiterbehandlung", &treat.followUps},
                                      std::pair{"Erstheilung", &treat.firstTreatments}}) {
      if (!*group) continue;
      if (!groups.empty()) groups += "; ";
      groups += Group(name, **group);
    }
    if (groups.empty()) groups = "keine Patienten";
    return "Behandeln durch " + Name(treat.healer) + ": " + groups + Marks(outcome);
  }

  std::string operator()(const SpecialEffectCommand& effect) const {
    const LifePointsChange& change = effect.change;
    return "Sondereffekt: " + IntegerText(change.patient) + " " + Signed(effect.amount) + " LeP, " +
           IntegerText(change.before) + std::string(kArrow) + IntegerText(change.after) +
           Ceiling(change, effect.amount) + Marks(outcome);
  }

  std::string operator()(const SpecialHealingCommand& healing) const {
    return "Sonderheilung: " + IntegerText(healing.patient) + ", Krankheitstag " +
           IntegerText(healing.dayOfIllnessBefore) + std::string(kArrow) + IntegerText(kHealedDay) +
           Marks(outcome);
  }

  std::string operator()(const LoadCommand& load) const {
    return load.courseCarried ? "Laden: mit dem Verlauf der Datei" : "Laden: neuer Verlauf";
  }
};

}  // namespace

std::string EntryText(const CourseEntry& entry) {
  return "Tag " + IntegerText(entry.day) + " · " +
         std::visit(Describe{entry.outcome}, entry.action);
}

std::string DayText(const CourseDay& day) {
  std::string text = "Tag " + IntegerText(day.day) + ": ";
  for (int band = 0; band < kBandCount; ++band) {
    if (band > 0) text += ", ";
    text += Utf8FromWindows1252(kConditionBands[static_cast<std::size_t>(band)].name) + " " +
            IntegerText(day.bandCounts[static_cast<std::size_t>(band)]);
  }
  return text + "; " + Counts(day.healedCount, day.deadCount, day.lastDayCount);
}

std::string CourseNoteText(CourseNote note) {
  const std::string_view fresh = "; ein neuer Verlauf beginnt mit diesem Laden.";
  switch (note) {
    case CourseNote::kCarried:
      return "Der Verlauf kam mit dem Spiel aus der Datei.";
    case CourseNote::kNone:
      return "Die Datei hat keinen Verlauf" + std::string(fresh);
    case CourseNote::kForeign:
      return "Nach dem Spiel steht in der Datei kein Verlauf, sondern etwas anderes" +
             std::string(fresh);
    case CourseNote::kCutShort:
      return "Der Verlauf in der Datei ist abgeschnitten und wurde übergangen" + std::string(fresh);
    case CourseNote::kDamaged:
      return "Der Verlauf in der Datei ist beschädigt und wurde übergangen" + std::string(fresh);
    case CourseNote::kLaterVersion:
      return "Der Verlauf in der Datei stammt von einer neueren Programmversion und wurde "
             "übergangen" +
             std::string(fresh);
    case CourseNote::kOtherGame:
      return "Der Verlauf in der Datei gehört zu einem anderen Spiel und wurde "
             "übergangen" +
             std::string(fresh);
  }
  throw std::invalid_argument("unknown course note " + std::to_string(static_cast<int>(note)));
}

}  // namespace pocken::text
