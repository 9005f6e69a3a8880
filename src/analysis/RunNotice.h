#pragma once

#include <string>
#include <vector>

namespace tulve {

struct AnalysisResults;
struct PrecisionCheck;
struct RobustConvergence;

// What a run has to tell beside its results, each part one line without a
// line end, in this order: that the robust iteration was stopped at its bound
// on some level before it settled (a cycle or a sigma that is not a number is
// no bound), and the precision warning when single precision has left a figure
// fewer than 4 trustworthy digits. Empty when there is nothing to say. The
// window shows the parts in one notice; tulve-cli prints each as a warning.
std::vector<std::string> RunNoticeParts(const RobustConvergence& convergence,
                                        const AnalysisResults& results,
                                        const PrecisionCheck& precision);

// The one notice a Run shows once its results are on screen: the parts joined
// by a blank line; empty when there is nothing to say.
std::string RunNotice(const RobustConvergence& convergence, const AnalysisResults& results,
                      const PrecisionCheck& precision);

} // namespace tulve
