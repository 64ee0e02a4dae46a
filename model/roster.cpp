#include "model/roster.h"

#include <stdexcept>

namespace pocken {

void PatientTable::OutOfRange(int n) {
  throw std::out_of_range("patient number " + std::to_string(n) + " is outside 1 to " +
                          std::to_string(kPatientCount));
}

}  // namespace pocken
