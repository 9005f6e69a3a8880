#include "analysis/UncertaintyRun.h"

#include <stdexcept>

#include "analysis/AnovaFigures.h"
#include "analysis/BlockStatements.h"
#include "analysis/ClassicalAnova.h"
#include "analysis/FigureFormat.h"
#include "analysis/LevelIndexes.h"
#include "analysis/LogScaleData.h"
#include "analysis/RobustAnova.h"
#include "dataset/NestedDataset.h"

namespace tulve {

using namespace level_indexes;

namespace {

std::string Percent(double share)
{
    return FormatFigure(100.0 * share) + " %";
}

void AddBootstrapWarnings(const UncertaintyStatement& statement,
                          const RobustBootstrapResult& bootstrap, std::vector<std::string>& out)
{
    if (statement.Sites < kBootstrapMinimumSites)
        out.push_back("Only " + std::to_string(statement.Sites) +
                      " sites: bootstrap intervals from fewer than " +
                      std::to_string(kBootstrapMinimumSites) + " sites are not reliable.");
    if (bootstrap.JackknifeGroups == 0)
        out.push_back("The BCa intervals need at least 3 sites for their jackknife.");
    for (std::size_t level : {G, S, A, M})
        if (bootstrap.ZeroShare[level] > 0)
            out.push_back("In " + Percent(bootstrap.ZeroShare[level]) +
                          " of the resamples the robust " +
                          std::string(LevelName(static_cast<VarianceLevel>(level))) +
                          " component is 0, which makes its bootstrap interval less "
                          "trustworthy.");
    if (bootstrap.BoundShare > 0)
        out.push_back("In " + Percent(bootstrap.BoundShare) +
                      " of the resamples a robust iteration stopped at its bound before it "
                      "converged, which makes the bootstrap intervals less trustworthy.");
}

} // namespace

std::optional<UncertaintyStatement> ComputeUncertaintyStatement(const NestedDataset& data,
                                                                double outlierFactor, float beta,
                                                                const UncertaintyRequest& request,
                                                                const BootstrapProgress& progress)
{
    if (!OutlierFactorValid(outlierFactor))
        throw std::invalid_argument("The outlier factor must be a finite number of 0 or more.");
    if (data.SiteCount() < 2 || data.SampleCount() < 2 || data.AnalysisCount() < 2)
        throw std::invalid_argument(
            "An analysis needs at least 2 sites, 2 replicate samples and 2 replicate analyses.");

    NestedDataset work =
        request.Scale == StatementScale::Log ? LogScaleDataset(data) : NestedDataset(data);
    AnovaFigures classical;
    AnovaFigures robust;
    ComputeClassicalAnova(work, classical);
    ComputeRobustAnova(work, classical, outlierFactor, beta, robust);

    UncertaintyStatement statement;
    statement.Scale = request.Scale;
    statement.Sites = data.SiteCount();
    statement.Samples = data.SampleCount();
    statement.Analyses = data.AnalysisCount();
    const int n = statement.Sites;
    const int s = statement.Samples;
    const int a = statement.Analyses;
    statement.Classical =
        ClassicalBlockStatement(classical, n, s, a, request.Scale, kStatementAlpha);

    std::optional<RobustBootstrapResult> bootstrap;
    if (request.Bootstrap) {
        bootstrap = RunRobustBootstrap(work, outlierFactor, beta, kStatementAlpha, request.Settings,
                                       progress);
        if (bootstrap->Cancelled)
            return std::nullopt;
    }
    statement.Robust = RobustBlockStatement(robust, n, s, a, request.Scale, kStatementAlpha,
                                            bootstrap ? &*bootstrap : nullptr);
    if (bootstrap) {
        BootstrapSummary summary;
        summary.Resamples = bootstrap->Resamples;
        summary.Seed = bootstrap->Seed;
        summary.JackknifeGroups = bootstrap->JackknifeGroups;
        summary.SitesPerGroup = bootstrap->SitesPerGroup;
        summary.ZeroShare = bootstrap->ZeroShare;
        summary.BoundShare = bootstrap->BoundShare;
        statement.Bootstrap = summary;
        AddBootstrapWarnings(statement, *bootstrap, statement.Warnings);
    }
    return statement;
}

} // namespace tulve
