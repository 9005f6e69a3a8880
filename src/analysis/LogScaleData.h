#pragma once

#include <optional>
#include <string>

namespace tulve {

class NestedDataset;

// A value that keeps a dataset off the log scale: 0, negative or not a number.
// Site, sample and analysis count from 1, as the grid and the files show them.
struct NonPositiveValue
{
    int Site = 0;
    int Sample = 0;
    int Analysis = 0;
    float Value = 0.0f;
    std::string SiteReference;

    bool operator==(const NonPositiveValue&) const = default;
};

// The first such value in file order (site, then sample, then analysis).
std::optional<NonPositiveValue> FirstNonPositiveValue(const NestedDataset& data);

// One sentence naming the cell and its value.
std::string NonPositiveValueMessage(const NonPositiveValue& value);

// The dataset with every value replaced by its natural logarithm (in double,
// stored as float), references kept. Throws std::domain_error with
// NonPositiveValueMessage when a value is not above 0.
NestedDataset LogScaleDataset(const NestedDataset& data);

} // namespace tulve
