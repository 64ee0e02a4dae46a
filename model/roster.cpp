#include "model/roster.h"

#include <stdexcept>

namespace pocken {

std::optional<int> BandOf(std::int32_t lifePoints) {
  for (int row = 1; row <= kBandCount; ++row) {
    const ConditionBand& band = kConditionBands[row - 1];
    if (lifePoints >= band.lowestLifePoints && lifePoints <= band.highestLifePoints) return row;
  }
  return std::nullopt;
}

std::size_t PatientTable::IndexOf(int n) {
  if (n < 1 || n > kPatientCount) {
    throw std::out_of_range("patient number " + std::to_string(n) + " is outside 1 to " +
                            std::to_string(kPatientCount));
  }
  return static_cast<std::size_t>(n - 1);
}

}  // namespace pocken
