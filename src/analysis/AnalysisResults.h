#pragma once

#include "analysis/AnovaFigures.h"
#include "analysis/RobustAdjustment.h"

namespace tulve {

// The results of the latest run: 11 texts in the classical block, 13 in the
// robust one, and what the robust stages pulled in.
struct AnalysisResults
{
    AnovaFigures Classical;
    AnovaFigures Robust;
    RobustAdjustments Adjustments;

    bool operator==(const AnalysisResults&) const = default;
};

} // namespace tulve
