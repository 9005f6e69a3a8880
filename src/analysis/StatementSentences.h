#pragma once

#include <string>

#include "analysis/UncertaintyStatement.h"

namespace tulve {

// The statement in words, for a reader to quote in a report: figures rounded
// as the GUM advises (GumRounding): U' and its limits (or F_U - 1) to 2
// significant digits, k to 3, nu_eff to 2, and with a unit the mean to the
// last digit of U. Texts are UTF-8 (U′, ν_eff, ±).

// One sentence per level of one block, Measurement first, then Sampling and
// Analysis, separated by single spaces: "Measurement uncertainty (robust):
// U′ = 16 % (95 % CI 12 % to 25 %), k = 2; with k = 2.28 from ν_eff = 8.6,
// U′ = 18 %; mean 4410 ± 720 mg/kg (k = 2)." Each quotes the level's first
// (recommended) interval.
std::string BlockSentences(const UncertaintyStatement& statement, bool robust);

// The fitness for purpose of one block in one sentence.
std::string FitnessSentence(const UncertaintyStatement& statement, bool robust);

} // namespace tulve
