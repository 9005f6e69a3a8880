#pragma once

#include <cstddef>
#include <initializer_list>

namespace tulve {

struct AnovaFigures;

// The steps that the classical and the robust block share once their mean
// squares are known.

// Standard deviations of the Geochemical, Sampling and Analysis levels from the
// variance components of the mean squares. A negative component gives 0: it is
// never reported as such.
void ComputeLevelDeviations(AnovaFigures& figures, int samples, int analyses);

// The total variance T of the three levels, the percentage variances of
// `levels` with their texts, and the total standard deviation with its text.
void ComputeShares(AnovaFigures& figures, std::initializer_list<std::size_t> levels);

} // namespace tulve
