#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pocken {

// All texts of the model are Windows-1252 bytes; the window converts at its edge.

inline constexpr int kPatientCount = 137;
inline constexpr std::int32_t kLifePointsCeiling = 32;
inline constexpr std::int32_t kLastDay = 13;
inline constexpr std::int32_t kHealedDay = 14;

// The healer texts that mark a healed and a dead patient.
inline constexpr std::string_view kHealedMark = "Geheilt";
inline constexpr std::string_view kDeadMark = "Boron";

// A patient's record, as the save file holds it.
struct Patient {
  std::int32_t id = 0;
  std::int32_t lifePoints = 0;
  std::int32_t dayOfIllness = 0;
  std::string healer;  // or the mark of a healed or dead patient
  bool treated = false;

  bool operator==(const Patient&) const = default;
};

struct ConditionBand {
  std::string_view name;
  std::int32_t lowestLifePoints;
  std::int32_t highestLifePoints;
};

inline constexpr int kBandCount = 7;

// In row order of the condition grid.
inline constexpr std::array<ConditionBand, kBandCount> kConditionBands{{
    {"sterbend", 0, 2},
    {"kritisch", 3, 7},
    {"labil", 8, 12},
    {"gef\xE4hrdet", 13, 17},
    {"schwach", 18, 22},
    {"angeschlagen", 23, 27},
    {"stabil", 28, 32},
}};

// The band row 1 to 7 that holds lifePoints, or nothing below 0 and above 32.
std::optional<int> BandOf(std::int32_t lifePoints);

// The 137 patients, numbered 1 to 137 as everywhere in the program. Any other number is
// a programming error and throws std::out_of_range instead of reaching a neighbour.
class PatientTable {
 public:
  Patient& operator[](int n) { return records_[IndexOf(n)]; }
  const Patient& operator[](int n) const { return records_[IndexOf(n)]; }

  auto begin() { return records_.begin(); }
  auto end() { return records_.end(); }
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }

  bool operator==(const PatientTable&) const = default;

 private:
  static std::size_t IndexOf(int n);

  std::array<Patient, kPatientCount> records_{};
};

struct Roster {
  PatientTable patients;
  std::int32_t healedCount = 0;
  std::int32_t deadCount = 0;

  bool operator==(const Roster&) const = default;
};

}  // namespace pocken
