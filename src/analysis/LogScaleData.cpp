/*
 * Prepares a dataset for analysis on the log scale, where each value must be above 0. One scan
 * finds the first unusable cell, and its result feeds both the message and the exception, so the
 * conversion starts only after the whole dataset has passed.
 */
#include "analysis/LogScaleData.h"

#include <cmath>
#include <stdexcept>

#include "analysis/FigureFormat.h"
#include "dataset/NestedDataset.h"

namespace tulve {

std::optional<NonPositiveValue> FirstNonPositiveValue(const NestedDataset& data)
{
    for (int i = 0; i < data.SiteCount(); ++i)
        for (int j = 0; j < data.SampleCount(); ++j)
            for (int k = 0; k < data.AnalysisCount(); ++k) {
                const float value = data.Value(i, j, k);
                // Negated rather than written as value <= 0, because a comparison with
                // not-a-number is false and such a value would otherwise pass.
                if (!(value > 0))
                    return NonPositiveValue{i + 1, j + 1, k + 1, value, data.SiteReference(i)};
            }
    return std::nullopt;
}

std::string NonPositiveValueMessage(const NonPositiveValue& value)
{
    std::string site = "site " + std::to_string(value.Site);
    if (!value.SiteReference.empty())
        site += " (\"" + value.SiteReference + "\")";
    return "The log-scale statement needs values above 0, but " + site + ", sample " +
           std::to_string(value.Sample) + ", analysis " + std::to_string(value.Analysis) +
           " holds " + FormatFigure(value.Value) + ".";
}

NestedDataset LogScaleDataset(const NestedDataset& data)
{
    if (const auto bad = FirstNonPositiveValue(data))
        throw std::domain_error(NonPositiveValueMessage(*bad));
    // Starting from a copy keeps the shape and site references, and leaves the caller's dataset
    // unchanged.
    NestedDataset logs = data;
    for (int i = 0; i < data.SiteCount(); ++i)
        for (int j = 0; j < data.SampleCount(); ++j)
            for (int k = 0; k < data.AnalysisCount(); ++k)
                logs.SetValue(
                    i, j, k,
                    static_cast<float>(std::log(static_cast<double>(data.Value(i, j, k)))));
    return logs;
}

} // namespace tulve
