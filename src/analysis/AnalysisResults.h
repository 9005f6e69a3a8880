#pragma once

#include "analysis/AnovaFigures.h"

namespace tulve {

// The results of the latest run: 11 texts in the classical block, 13 in the
// robust one.
struct AnalysisResults
{
    AnovaFigures Classical;
    AnovaFigures Robust;

    bool operator==(const AnalysisResults&) const = default;
};

} // namespace tulve
