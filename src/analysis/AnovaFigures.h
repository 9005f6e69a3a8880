#pragma once

#include <array>
#include <string>

#include "analysis/VarianceLevel.h"

namespace tulve {

// The figures of one results block and their report texts, indexed by
// VarianceLevel. A block fills only the levels it reports: the classical one has
// no Measurement level and no relative uncertainties, the robust one no sums of
// squares; the other entries stay 0 and their texts empty.
//
// Texts of table cells are padded (PadFigure); the mean and the total standard
// deviation stand on lines of their own and are not.
struct AnovaFigures
{
    float Mean = 0.0f;
    std::string MeanText;

    std::array<float, kLevelCount> SumOfSquares{};
    std::array<std::string, kLevelCount> SumOfSquaresText;

    std::array<float, kLevelCount> MeanSquare{};

    std::array<float, kLevelCount> StandardDeviation{};
    std::array<std::string, kLevelCount> StandardDeviationText;

    std::array<double, kLevelCount> PercentageVariance{};
    std::array<std::string, kLevelCount> PercentageVarianceText;

    float TotalStandardDeviation = 0.0f;
    std::string TotalStandardDeviationText;

    std::array<double, kLevelCount> RelativeUncertainty{};
    std::array<std::string, kLevelCount> RelativeUncertaintyText;

    bool operator==(const AnovaFigures&) const = default;
};

} // namespace tulve
