#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/roster.h"

namespace pocken {

// Asked for an amount only when it is needed; may throw to end the treatment there.
using AmountSource = std::function<std::int32_t()>;

// Gives patient n the name verbatim; an empty name makes it untended again.
void AssignHealer(Roster& roster, int n, const std::string& name);

// Treats every patient whose Behandelnder is exactly healer: the follow-up group first,
// then the first-treatment group. Returns whether healer had any patient. If an amount
// source throws, what was applied before stays.
bool Treat(Roster& roster, const std::string& healer, const AmountSource& followUpAmount,
           const AmountSource& firstTreatmentAmount);

void AddLeP(Roster& roster, int n, std::int32_t amount);

// Ends the illness of patient n; the next status pass decides healed or dead.
void SpecialHealing(Roster& roster, int n);

}  // namespace pocken
