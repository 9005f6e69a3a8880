#pragma once

#include <optional>
#include <string>

#include "analysis/RobustBootstrap.h"
#include "analysis/UncertaintyStatement.h"

namespace tulve {

class NestedDataset;

struct UncertaintyRequest
{
    StatementScale Scale = StatementScale::Linear;
    bool Bootstrap = true; // false: the robust block gets no intervals
    BootstrapSettings Settings;
    std::string Unit;             // of the values, for the statement's text; empty: none
    std::optional<double> Target; // target relative uncertainty P in percent

    bool operator==(const UncertaintyRequest&) const = default;
};

// The uncertainty statement of a dataset: the classical and the robust
// analysis run afresh on a copy (on ln x for the log scale), so that the
// linear statement rests on exactly the figures of a Run with the same outlier
// factor, then the robust bootstrap if asked for.
//
// Requires a dataset of at least 2 x 2 x 2 and a valid outlier factor
// (std::invalid_argument otherwise); on the log scale every value above 0
// (std::domain_error naming the first cell that is not; FirstNonPositiveValue
// lets a caller test first). Returns nothing when `progress` cancels the
// bootstrap.
std::optional<UncertaintyStatement>
ComputeUncertaintyStatement(const NestedDataset& data, double outlierFactor, float beta,
                            const UncertaintyRequest& request,
                            const BootstrapProgress& progress = {});

} // namespace tulve
