#pragma once

#include <QString>

namespace tulve {

struct AnalysisResults;
struct PrecisionCheck;
struct RobustConvergence;

// The one notice a Run shows once its results are on screen: that the robust
// iteration was stopped at its bound, and the precision warning when
// single precision has left a figure fewer than 4 trustworthy digits, joined
// by a blank line when both occur. Empty when there is nothing to say.
QString RunNotice(const RobustConvergence& convergence, const AnalysisResults& results,
                  const PrecisionCheck& precision);

} // namespace tulve
