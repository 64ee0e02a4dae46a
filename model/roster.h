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

namespace band_rows {

inline constexpr std::int32_t kLowest = kConditionBands.front().lowestLifePoints;
inline constexpr std::int32_t kHighest = kConditionBands.back().highestLifePoints;

// The row of each value from the lowest band's bottom to the highest band's top, 0 for none.
inline constexpr auto kRows = [] {
  std::array<int, kHighest - kLowest + 1> rows{};
  for (int row = 1; row <= kBandCount; ++row) {
    const ConditionBand& band = kConditionBands[row - 1];
    for (std::int32_t value = band.lowestLifePoints; value <= band.highestLifePoints; ++value) {
      rows[value - kLowest] = row;
    }
  }
  return rows;
}();

}  // namespace band_rows

// The band row 1 to 7 that holds lifePoints, or nothing below 0 and above 32. Inline: a status
// pass and a course entry look up every patient's band, and a call that returns an optional
// costs more than the lookup.
constexpr std::optional<int> BandOf(std::int32_t lifePoints) {
  if (lifePoints < band_rows::kLowest || lifePoints > band_rows::kHighest) return std::nullopt;
  if (const int row = band_rows::kRows[lifePoints - band_rows::kLowest]) return row;
  return std::nullopt;
}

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
  // Inline, as every look-up of a patient passes here; the throw is not.
  static std::size_t IndexOf(int n) {
    if (n < 1 || n > kPatientCount) OutOfRange(n);
    return static_cast<std::size_t>(n - 1);
  }
  [[noreturn]] static void OutOfRange(int n);

  std::array<Patient, kPatientCount> records_{};
};

struct Roster {
  PatientTable patients;
  std::int32_t healedCount = 0;
  std::int32_t deadCount = 0;

  bool operator==(const Roster&) const = default;
};

}  // namespace pocken
