// What a run tells beside its results: the iteration bound and the precision
// warning, one line each, as the window joins them and tulve-cli prints them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/AnalysisResults.h"
#include "analysis/PrecisionCheck.h"
#include "analysis/PrecisionWarning.h"
#include "analysis/RobustAnova.h"
#include "analysis/RunNotice.h"

namespace {

using tulve::StageEnd;

// Written out here in full, so a change of wording in the notice has to be made in both places.
const std::string kBound = "The robust iteration was stopped at its limit before it settled; "
                           "the robust results are those of its last pass.";

TEST(RunNotice, TheBoundAndThePrecisionWarningInTurn)
{
    tulve::AnalysisResults results;
    // A spread of 2.3e-5 on a mean near 0.5 spans only some 380 steps of single precision, so few
    // digits are left.
    results.Classical.Mean = 0.5126251f;
    results.Classical.TotalStandardDeviation = 2.2785855e-5f;
    tulve::PrecisionCheck sound;
    sound.Classical.Mean.Digits = 7;
    // Differs from the sound check in one figure, so a warning can come from that figure alone.
    tulve::PrecisionCheck lost = sound;
    lost.Robust.StandardDeviation[2].Digits = 3;
    const std::string warning = tulve::PrecisionWarning(results, lost);
    // The expected text comes from PrecisionWarning itself. Were it empty, the cases with lost
    // digits would prove nothing, so the test stops here.
    ASSERT_NE(warning.find("robust Analysis standard deviation 3"), std::string::npos);

    const struct
    {
        const char* Name;
        StageEnd End;
        std::size_t Stage;
        bool LostDigits;
        std::vector<std::string> Parts;
    } cases[] = {
        {"nothing to say", StageEnd::Converged, 1, false, {}},
        {"a cycle is no bound", StageEnd::Cycle, 1, false, {}},
        {"a sigma that is not a number is no bound", StageEnd::NotANumber, 0, false, {}},
        {"the bound on the first level", StageEnd::PassLimit, 0, false, {kBound}},
        {"the bound on the last level", StageEnd::PassLimit, 2, false, {kBound}},
        {"lost digits only", StageEnd::Converged, 1, true, {warning}},
        {"both, the bound first", StageEnd::PassLimit, 1, true, {kBound, warning}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        tulve::RobustConvergence convergence;
        // Sets the end of one stage and leaves the others at their default, which must not count
        // as the bound.
        convergence.End[c.Stage] = c.End;
        const tulve::PrecisionCheck& precision = c.LostDigits ? lost : sound;
        EXPECT_EQ(tulve::RunNoticeParts(convergence, results, precision), c.Parts);
        // Rebuilds the joined notice: a blank line between parts, none before the first, and an
        // empty text when there are no parts.
        std::string joined;
        for (const std::string& part : c.Parts)
            joined += (joined.empty() ? "" : "\n\n") + part;
        EXPECT_EQ(tulve::RunNotice(convergence, results, precision), joined);
    }
}

} // namespace
