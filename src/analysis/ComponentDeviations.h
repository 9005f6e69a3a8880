#pragma once

#include <array>

#include "analysis/VarianceLevel.h"

namespace tulve {

// The standard deviations of the robust bootstrap, in double precision from a
// block's stored single-precision mean squares (Geochemical, Sampling,
// Analysis); the statement itself shows the report's:
//   Analysis     sqrt(MS_A)
//   Sampling     sqrt((MS_S - MS_A) / A), 0 when MS_S <= MS_A
//   Geochemical  sqrt((MS_G - MS_S) / (A S)), 0 when MS_G <= MS_S
//   Measurement  sqrt(s_S^2 + s_A^2), from the components as floored
// The bootstrap uses the same function, so that its resampled figures compare
// exactly with the estimate.
std::array<double, kLevelCount>
ComponentDeviations(const std::array<float, kLevelCount>& meanSquare, int samples, int analyses);

} // namespace tulve
