/*
 * Gathers the messages that accompany a run's results, iteration limit first and precision second,
 * and joins them into one text for callers that want a single notice.
 */
#include "analysis/RunNotice.h"

#include <algorithm>

#include "analysis/PrecisionWarning.h"
#include "analysis/RobustAnova.h"

namespace tulve {

std::vector<std::string> RunNoticeParts(const RobustConvergence& convergence,
                                        const AnalysisResults& results,
                                        const PrecisionCheck& precision)
{
    std::vector<std::string> parts;
    // One stage at its limit is enough, and several still give a single part.
    if (std::find(convergence.End.begin(), convergence.End.end(), StageEnd::PassLimit) !=
        convergence.End.end())
        parts.emplace_back("The robust iteration was stopped at its limit before it settled; the "
                           "robust results are those of its last pass.");
    std::string warning = PrecisionWarning(results, precision);
    if (!warning.empty())
        parts.push_back(std::move(warning));
    return parts;
}

std::string RunNotice(const RobustConvergence& convergence, const AnalysisResults& results,
                      const PrecisionCheck& precision)
{
    std::string notice;
    // The separator goes in only once the notice has text, so a lone part gets no blank line.
    for (const std::string& part : RunNoticeParts(convergence, results, precision))
        notice += (notice.empty() ? "" : "\n\n") + part;
    return notice;
}

} // namespace tulve
