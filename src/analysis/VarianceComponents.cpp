/*
 * Turns the mean squares of a nested design into a standard deviation per level, then into
 * percentage shares and a total; ComputeShares reads the deviations that ComputeLevelDeviations
 * stores, so it comes second.
 */
#include "analysis/VarianceComponents.h"

#include "analysis/AnovaFigures.h"
#include "analysis/FigureFormat.h"
#include "analysis/LevelIndexes.h"
#include "analysis/Precision.h"

namespace tulve {

using namespace level_indexes;
using namespace precision;

void ComputeLevelDeviations(AnovaFigures& figures, int samples, int analyses)
{
    const auto& ms = figures.MeanSquare;
    auto& sd = figures.StandardDeviation;
    sd[A] = StoredRoot(ms[A]);
    // Subtracted in double precision. With mean squares 34, 10 and 4, two samples and two
    // analyses, the variances are (10 - 4) / 2 = 3 and (34 - 10) / 4 = 6.
    const double sampling = static_cast<double>(ms[S]) - ms[A];
    sd[S] = sampling >= 0 ? StoredRoot(sampling / analyses) : 0.0f;
    const double geochemical = static_cast<double>(ms[G]) - ms[S];
    sd[G] = geochemical >= 0 ? StoredRoot(geochemical / (analyses * samples)) : 0.0f;
}

void ComputeShares(AnovaFigures& figures, std::initializer_list<std::size_t> levels)
{
    const auto& sd = figures.StandardDeviation;
    // Built from the stored deviations, so a component set to 0 adds nothing: deviations 3, 0 and
    // 1 give shares of 90, 0 and 10 %.
    const float total =
        Store(static_cast<double>(sd[G]) * sd[G] + static_cast<double>(sd[S]) * sd[S] +
              static_cast<double>(sd[A]) * sd[A]);
    for (std::size_t level : levels) {
        figures.PercentageVariance[level] =
            static_cast<double>(sd[level]) * sd[level] / total * 100;
        figures.PercentageVarianceText[level] =
            PadFigure(FormatFigure(figures.PercentageVariance[level]));
    }
    figures.TotalStandardDeviation = StoredRoot(total);
    figures.TotalStandardDeviationText = FormatFigure(figures.TotalStandardDeviation);
}

} // namespace tulve
