/*
 * Gathers up to two warnings about a finished analysis into one text, the robust iteration's first
 * and the precision one second. It keeps no state, and the caller can test the result for
 * emptiness to decide whether to show it.
 */
#include "session/RunNotice.h"

#include <algorithm>

#include <QStringList>

#include "analysis/PrecisionWarning.h"
#include "analysis/RobustAnova.h"

namespace tulve {

QString RunNotice(const RobustConvergence& convergence, const AnalysisResults& results,
                  const PrecisionCheck& precision)
{
    QStringList parts;
    // One stage that ended at the pass limit is enough, and several still give a single sentence.
    if (std::find(convergence.End.begin(), convergence.End.end(), StageEnd::PassLimit) !=
        convergence.End.end())
        parts << QStringLiteral(
            "The robust iteration was stopped at its limit before it settled; the robust "
            "results are those of its last pass.");
    const std::string warning = PrecisionWarning(results, precision);
    if (!warning.empty())
        parts << QString::fromStdString(warning);
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace tulve
