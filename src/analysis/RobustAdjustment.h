#pragma once

#include <vector>

#include "analysis/VarianceLevel.h"

namespace tulve {

// One residual that lay beyond the winsorising limits on the final pass of its
// robust stage: what the robust analysis pulled in. Indexes are 0-based grid
// positions; a level above the analyses has no analysis, the site level no
// sample either.
struct RobustAdjustment
{
    VarianceLevel Level = VarianceLevel::Analysis; // Analysis, Sampling or Geochemical
    int Site = 0;
    int Sample = -1;       // -1 at the site level
    int Analysis = -1;     // -1 above the analysis level
    float Residual = 0.0f; // the datum minus its location, as the pass formed it
    float Limit = 0.0f;    // the limit the residual was pulled to
    float Location = 0.0f; // the location of that pass: the datum counted as Location + Limit
    double Ratio = 0.0;    // |Residual| / the sigma that set the limits

    bool operator==(const RobustAdjustment&) const = default;
};

// A run's adjustments by level (Analysis, Sampling, Geochemical), each level
// in grid order.
using RobustAdjustments = std::vector<RobustAdjustment>;

// The order in which they are reported: by level as above, then by ratio,
// largest first (a ratio that is not a number last), then in grid order.
RobustAdjustments ByLevelAndRatio(RobustAdjustments adjustments);

} // namespace tulve
