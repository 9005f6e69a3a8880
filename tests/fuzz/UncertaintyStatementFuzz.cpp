// Fuzz target of the analysis and the uncertainty statement: whatever
// project file is read runs through both analyses and the statement on both
// scales with a few resamples. Nothing may throw but the documented refusals,
// and no statement may hold an absurd coverage factor.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "FuzzInvariant.h"
#include "analysis/AnalysisResults.h"
#include "analysis/AnalysisRun.h"
#include "analysis/LogScaleData.h"
#include "analysis/Quantiles.h"
#include "analysis/ResultsReport.h"
#include "analysis/RobustAnova.h"
#include "analysis/UncertaintyRun.h"
#include "analysis/UncertaintyText.h"
#include "files/ProjectFile.h"

namespace {

// Larger designs only slow the search down; the faults sought do not need them.
constexpr long long kMaxValues = 2048;

void Check(const tulve::UncertaintyStatement& statement)
{
    static const double kOne = tulve::StudentTQuantileBelow(0.975, 1.0);
    for (const tulve::BlockStatement* block : {&statement.Classical, &statement.Robust}) {
        for (const tulve::LevelStatement& l : block->Levels) {
            if (l.CoverageFactor) {
                TULVE_FUZZ_REQUIRE(l.DegreesOfFreedom && *l.DegreesOfFreedom >= 1);
                TULVE_FUZZ_REQUIRE(std::isfinite(*l.CoverageFactor) && *l.CoverageFactor <= kOne);
            }
            for (const auto& figure : {l.Uncertainty, l.UncertaintyT, l.RangeLower, l.RangeUpper})
                TULVE_FUZZ_REQUIRE(!figure || std::isfinite(*figure));
            if (l.DegreesOfFreedom && *l.DegreesOfFreedom < 1)
                TULVE_FUZZ_REQUIRE(!l.CoverageFactor && !l.UncertaintyT);
            for (const tulve::StatementInterval& interval : l.Intervals)
                if (interval.Defined)
                    TULVE_FUZZ_REQUIRE(std::isfinite(interval.Lower) &&
                                       std::isfinite(interval.Upper) &&
                                       interval.Lower <= interval.Upper);
        }
    }
    // Every interval shown holds its estimate, up to the estimate's float
    // rounding: the classical ones by their construction, the bootstrap's
    // because limits that do not are withheld.
    for (const tulve::BlockStatement* block : {&statement.Classical, &statement.Robust}) {
        for (const tulve::LevelStatement& l : block->Levels) {
            const double slack = 1e-6 * l.StandardDeviation;
            for (const tulve::StatementInterval& interval : l.Intervals)
                if (interval.Defined)
                    TULVE_FUZZ_REQUIRE(interval.Lower - slack <= l.StandardDeviation &&
                                       l.StandardDeviation <= interval.Upper + slack);
        }
    }
    for (const std::string& warning : statement.Warnings)
        TULVE_FUZZ_REQUIRE(!warning.empty() && warning.find('\n') == std::string::npos);
    // The text and the CSV of every statement can be formed.
    TULVE_FUZZ_REQUIRE(!tulve::UncertaintyTable(statement).empty());
    TULVE_FUZZ_REQUIRE(!tulve::UncertaintyCsv({&statement}).empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const tulve::Expected<tulve::NestedDataset> read = tulve::ReadProjectFile(in, "fuzz.prj");
    if (!read)
        return 0;
    const tulve::NestedDataset& d = read.value();
    if (d.SiteCount() < 2 || d.SampleCount() < 2 || d.AnalysisCount() < 2 ||
        static_cast<long long>(d.SiteCount()) * d.SampleCount() * d.AnalysisCount() > kMaxValues)
        return 0;

    std::ostringstream text;
    tulve::ResultsReport report;
    report.OpenReport(text);
    tulve::AnalysisResults results;
    tulve::NestedDataset work = d;
    tulve::RunAnalysis(work, tulve::kDefaultOutlierFactor, tulve::kConsistencyConstant, results,
                       report, [](const tulve::ChartSlice&) {});

    for (tulve::StatementScale scale :
         {tulve::StatementScale::Linear, tulve::StatementScale::Log}) {
        if (scale == tulve::StatementScale::Log && tulve::FirstNonPositiveValue(d))
            continue;
        tulve::UncertaintyRequest request;
        request.Scale = scale;
        request.Settings.Resamples = 5;
        request.Settings.Threads = 1;
        const auto statement = tulve::ComputeUncertaintyStatement(
            d, tulve::kDefaultOutlierFactor, tulve::kConsistencyConstant, request);
        TULVE_FUZZ_REQUIRE(statement.has_value());
        Check(*statement);
    }
    return 0;
}
