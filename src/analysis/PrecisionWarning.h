#pragma once

#include <string>
#include <vector>

#include "analysis/PrecisionCheck.h"

namespace tulve {

struct AnalysisResults;

// A reported figure with fewer than kTrustworthyDigitsWanted trustworthy digits.
struct LowFigure
{
    std::string Name; // as a user finds it: "classical Analysis standard deviation"
    int Digits = 0;

    bool operator==(const LowFigure&) const = default;
};

// Every judged figure below kTrustworthyDigitsWanted, fewest digits first; among
// equals the standard deviations first, then in report order.
std::vector<LowFigure> LowFigures(const PrecisionCheck& check);

// A round number near the classical mean that leaves the values a spread that
// single precision holds well: the mean rounded at the place of the total
// standard deviation's leading digit (0.51263 for a mean of 0.5126251 and a
// total of 2.3E-005). 0 when there is none worth subtracting.
double SuggestedOffset(const AnalysisResults& results);

// The one warning of a run whose report has figures below
// kTrustworthyDigitsWanted: the worst of them with their digits and what to do
// about it. One line, no line end; empty when every figure is trustworthy.
//
// Where the robust block's storage measure shows the loss, the spread of the
// values is tiny beside their magnitude and the remedy is to subtract a
// constant; where only the classical comparison shows it, single-precision
// sums over very many values have cost the digits, which no constant restores.
std::string PrecisionWarning(const AnalysisResults& results, const PrecisionCheck& check);

} // namespace tulve
