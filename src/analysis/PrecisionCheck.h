#pragma once

#include <array>
#include <optional>

#include "analysis/VarianceLevel.h"

namespace tulve {

class NestedDataset;
class TypedValueSums;
struct AnalysisResults;

// How many leading significant digits of each reported figure can be trusted,
// given that the values are held in single precision and every figure is
// computed in single precision. The report itself is never changed: this is a
// judgement beside it.
//
// A figure has n trustworthy digits when its error is at most half a unit in
// its n-th significant digit (at most 8, the digits the report prints). The
// error is weighed against a reference as well as against the figure, so that
// a figure that is tiny beside the others does not count as untrustworthy
// merely for being tiny: the mean and the standard deviations are weighed
// against the block's total standard deviation, the sums of squares against
// their sum, the percentages against 100 and each relative uncertainty against
// that of the total standard deviation. Figures that are 0 or not finite are
// not judged, except a classical figure whose double value tells otherwise: a
// figure that is not finite where the double value is (the single-precision
// sums overflowed) has 0 digits, and so has a 0 whose double value is not 0
// within the double computation's own rounding (a few units in the 10th digit
// of the largest value): all-equal values give an exact 0, not a lost one.
//
// Classical block: the same formulas are computed again in double precision
// from the values as typed (TypedValueSums: a file's tokens, the grid's texts),
// and each figure is compared with its double value, so that the rounding of
// each value to single precision on storage is charged to the figures. Without
// typed values the decimals that the grid and the files show for the stored
// floats stand in for them (the shortest that reads back as the same float, 6
// to 9 digits), which are the typed values for values typed with up to 6
// significant digits but charge no storage rounding beyond that.
//
// Robust block: a double-precision run of the iteration may take another path
// (a residual at a clipping limit, one pass more or less), so it is not
// compared. Each figure is instead charged with the storage error of the data:
// half the spacing of single-precision numbers at the largest magnitude among
// the values, which every value may carry and no arithmetic on them removes.
// A standard deviation, the mean and the total carry that error as such; the
// percentages and relative uncertainties carry it as propagated through their
// formulas. Ordinary data (3 to 5 significant digits, a spread of a few per
// cent) leave 5 digits or more; data whose spread is a few hundred spacings
// wide leave 2 or 3.
struct FigureDigits
{
    std::optional<int> Digits;         // empty: not judged
    std::optional<double> DoubleValue; // classical block: the double computation's value

    bool operator==(const FigureDigits&) const = default;
};

// One results block, field for field as in AnovaFigures. Entries of levels a
// block does not report stay empty.
struct BlockDigits
{
    FigureDigits Mean;
    std::array<FigureDigits, kLevelCount> SumOfSquares;
    std::array<FigureDigits, kLevelCount> StandardDeviation;
    std::array<FigureDigits, kLevelCount> PercentageVariance;
    FigureDigits TotalStandardDeviation;
    std::array<FigureDigits, kLevelCount> RelativeUncertainty;

    bool operator==(const BlockDigits&) const = default;
};

struct PrecisionCheck
{
    BlockDigits Classical;
    BlockDigits Robust;
    // The largest magnitude among the values as typed: the scale a remedy
    // (a power of ten to divide or multiply by) is chosen for.
    double LargestValue = 0;

    bool operator==(const PrecisionCheck&) const = default;
};

// Figures with fewer digits than this are worth a warning.
inline constexpr int kTrustworthyDigitsWanted = 4;

// The largest n from 0 to 8 for which `error` is at most half a unit in the
// n-th significant digit of `weight`; 8 when the error is 0.
int TrustworthyDigits(double weight, double error);

// Judges every figure of `results`, which a run computed from `dataset`, whose
// values were typed as `typed` holds them. Sums of another shape than the
// dataset's, or incomplete ones, are not used: the stored values' decimals
// stand in for them, as in the overload without.
PrecisionCheck CheckPrecision(const NestedDataset& dataset, const AnalysisResults& results,
                              const TypedValueSums& typed);
PrecisionCheck CheckPrecision(const NestedDataset& dataset, const AnalysisResults& results);

// The sums of the decimals that the grid and the files show for the stored
// values: what stands in for the values as typed where those are not known.
TypedValueSums StoredValueSums(const NestedDataset& dataset);

} // namespace tulve
