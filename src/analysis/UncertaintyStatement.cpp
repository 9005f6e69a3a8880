/*
 * Maps each interval method to two fixed texts, one for tables and one for JSON and CSV, through a
 * switch apiece that returns views of string literals, so a result stays valid for the whole run.
 */
#include "analysis/UncertaintyStatement.h"

namespace tulve {

std::string_view IntervalMethodName(IntervalMethod method) noexcept
{
    switch (method) {
    case IntervalMethod::ExactChiSquare:
        return "exact chi-square";
    case IntervalMethod::MlsDifference:
        return "MLS difference";
    case IntervalMethod::GraybillWangSum:
        return "Graybill-Wang MLS sum";
    case IntervalMethod::BootstrapBca:
        return "bootstrap BCa";
    case IntervalMethod::BootstrapPercentile:
        return "bootstrap percentile";
    }
    // Reached only by a value outside the enumerators; the caller then gets an empty view.
    return {};
}

std::string_view IntervalMethodKey(IntervalMethod method) noexcept
{
    switch (method) {
    case IntervalMethod::ExactChiSquare:
        return "exact_chi_square";
    case IntervalMethod::MlsDifference:
        return "mls_difference";
    case IntervalMethod::GraybillWangSum:
        return "graybill_wang_mls_sum";
    case IntervalMethod::BootstrapBca:
        return "bootstrap_bca";
    case IntervalMethod::BootstrapPercentile:
        return "bootstrap_percentile";
    }
    return {};
}

} // namespace tulve
