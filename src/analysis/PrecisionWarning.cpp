/*
 * Turns the digit counts of a precision check into one line of warning: which figures are low, and
 * the one remedy that fits the cause. Low figures of both blocks are gathered, ranked and reduced
 * to names with digits; when there are none, the warning is empty. Otherwise overflow takes
 * precedence, then a spread tiny beside the values, then squares too small for a float, and what
 * remains is put down to long sums. No state is kept between calls.
 */
#include "analysis/PrecisionWarning.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <tuple>

#include "analysis/AnalysisResults.h"
#include "analysis/FigureFormat.h"
#include "analysis/LevelIndexes.h"

namespace tulve {

using namespace level_indexes;

namespace {

// More names would not fit one line of a terminal or a notice; the count of
// the rest follows them.
constexpr std::size_t kNamedFigures = 8;

// A low figure together with the two keys that rank it, which are dropped once the sorting is
// done.
struct Candidate
{
    LowFigure Figure;
    bool StandardDeviation = false;
    int ReportOrder = 0;
};

// Appends the low figures of one block to `out`, numbering them upwards from `blockOrder`. A block
// takes 18 numbers (two single figures and four rows of four levels), so bases of 0 and 100 keep
// the blocks apart.
void Collect(const BlockDigits& block, const char* blockName, int blockOrder,
             std::vector<Candidate>& out)
{
    int order = blockOrder;
    auto add = [&](const FigureDigits& digits, const std::string& name, bool sd) {
        // Counted before the test, so a figure's number is its place in the report whether or not
        // those before it are low.
        ++order;
        if (digits.Digits && *digits.Digits < kTrustworthyDigitsWanted)
            out.push_back({{std::string(blockName) + " " + name, *digits.Digits}, sd, order});
    };
    auto level = [](std::size_t l) {
        return std::string(LevelName(static_cast<VarianceLevel>(l)));
    };
    // Report order: mean, total, then the table rows.
    add(block.Mean, "mean", false);
    add(block.TotalStandardDeviation, "total standard deviation", false);
    // A level the block does not report has empty Digits and is passed over, so all rows can run
    // over the same four levels.
    for (std::size_t l : {G, S, A, M})
        add(block.SumOfSquares[l], level(l) + " sum of squares", false);
    for (std::size_t l : {G, S, A, M})
        add(block.StandardDeviation[l], level(l) + " standard deviation", true);
    for (std::size_t l : {G, S, A, M})
        add(block.PercentageVariance[l], level(l) + " percentage variance", false);
    for (std::size_t l : {G, S, A, M})
        add(block.RelativeUncertainty[l], level(l) + " relative uncertainty", false);
}

bool AnyLow(const BlockDigits& block)
{
    std::vector<Candidate> low;
    Collect(block, "", 0, low);
    return !low.empty();
}

} // namespace

std::vector<LowFigure> LowFigures(const PrecisionCheck& check)
{
    std::vector<Candidate> candidates;
    Collect(check.Classical, "classical", 0, candidates);
    Collect(check.Robust, "robust", 100, candidates);
    // The deviation flag is negated because false sorts before true. With 2 digits each, a robust
    // standard deviation (order 109, say) therefore precedes the classical mean (order 1), while
    // any figure with 0 or 1 digits precedes both.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                         return std::tuple(a.Figure.Digits, !a.StandardDeviation, a.ReportOrder) <
                                std::tuple(b.Figure.Digits, !b.StandardDeviation, b.ReportOrder);
                     });
    std::vector<LowFigure> out;
    out.reserve(candidates.size());
    for (const Candidate& c : candidates)
        out.push_back(c.Figure);
    return out;
}

double SuggestedOffset(const AnalysisResults& results)
{
    const double mean = results.Classical.Mean;
    const double total = results.Classical.TotalStandardDeviation;
    // A total of 0 has no leading digit: its logarithm would be minus infinity.
    if (!std::isfinite(mean) || !std::isfinite(total) || !(total > 0))
        return 0.0;
    // A mean of 1234.567 with a total of 0.032 gives a place of 0.01 and an offset of 1234.57. A
    // mean smaller than half a place rounds to 0, which the caller takes as no suggestion.
    const double place = std::pow(10.0, std::floor(std::log10(total)));
    const double offset = std::round(mean / place) * place;
    return std::isfinite(offset) ? offset : 0.0;
}

std::string PrecisionWarning(const AnalysisResults& results, const PrecisionCheck& check)
{
    const std::vector<LowFigure> low = LowFigures(check);
    if (low.empty())
        return {};

    std::string out = "Single precision has cost digits; trustworthy digits of the 8 printed: ";
    // The list is sorted, so the names that fit are the worst ones; with 11 low figures, eight are
    // named and "3 more figures" follow.
    const std::size_t named = std::min(low.size(), kNamedFigures);
    for (std::size_t n = 0; n < named; ++n) {
        if (n > 0)
            out += ", ";
        out += low[n].Name + " " + std::to_string(low[n].Digits);
    }
    if (low.size() > named) {
        const std::size_t rest = low.size() - named;
        out += ", and " + std::to_string(rest) + " more figure" + (rest == 1 ? "" : "s") +
               " below " + std::to_string(kTrustworthyDigitsWanted);
    }
    out += ". ";

    // Sums beyond the largest float: the report shows INF or NAN where the
    // double computation has a number.
    const auto overflowed = [](float figure, const FigureDigits& digits) {
        return !std::isfinite(figure) && digits.DoubleValue && std::isfinite(*digits.DoubleValue);
    };
    const AnovaFigures& classical = results.Classical;
    bool overflow =
        overflowed(classical.Mean, check.Classical.Mean) ||
        overflowed(classical.TotalStandardDeviation, check.Classical.TotalStandardDeviation);
    for (std::size_t l : {G, S, A})
        overflow = overflow ||
                   overflowed(classical.SumOfSquares[l], check.Classical.SumOfSquares[l]) ||
                   overflowed(classical.StandardDeviation[l], check.Classical.StandardDeviation[l]);
    if (overflow) {
        out += "The values are so large that single-precision sums overflow. Divide every "
               "value by the same power of ten";
        // One that leaves the largest value six digits before the point.
        if (std::isfinite(check.LargestValue) && check.LargestValue >= 1e6) {
            char scale[32];
            // A largest value of 3.2e21 has exponent 21, so the scale is 1e+16 and the value
            // becomes 320000.
            std::snprintf(scale, sizeof scale, "%.0e",
                          std::pow(10.0, std::floor(std::log10(check.LargestValue)) - 5));
            out += " (for instance " + std::string(scale) + ")";
        }
        out += " and run again: the percentages and relative uncertainties stay the same; the "
               "means and standard deviations need multiplying by it.";
        return out;
    }

    // Squares of deviations below the normal single-precision range lose their
    // digits, or become 0; a spread tiny beside the values' size shows in the
    // robust block first.
    const std::optional<double> total = check.Classical.TotalStandardDeviation.DoubleValue;
    // The typed values' spread lies within a few thousand storage roundings of
    // their size: every value lost typed digits on storage (where the stored
    // values are all equal, the robust block has no figure to show it).
    bool spread = AnyLow(check.Robust);
    if (!spread && total && std::isfinite(*total) && *total > 0 && check.LargestValue > 0 &&
        std::isfinite(check.LargestValue)) {
        // Half the spacing of floats at the largest value. For 1000 this is 2^-15, about 3.1e-5: a
        // total of 0.02 then keeps 3 digits and counts as tiny, one of 0.2 keeps 4 and does not.
        // Zero and infinity are excluded above because ilogb gives no usable exponent for them.
        const double storage = std::ldexp(1.0, std::ilogb(check.LargestValue) - 24);
        spread = TrustworthyDigits(*total, storage) < kTrustworthyDigitsWanted;
    }
    // The limit is 2^-102, so totals below 2^-51, about 4.4e-16, qualify. The margin of 24 binary
    // places above the smallest normal float leaves room for squares much smaller than the total
    // variance.
    if (!spread && total && std::isfinite(*total) && *total > 0 &&
        *total * *total < std::ldexp(std::numeric_limits<float>::min(), 24)) {
        // Written as the files write numbers, so it can be typed anywhere.
        char scale[32];
        // A total of 3e-18 has exponent -18, so the factor is 1e+18 and brings the total to 3.
        std::snprintf(scale, sizeof scale, "%.0e", std::pow(10.0, -std::floor(std::log10(*total))));
        out += "The values are so small that the squares of their deviations fall below the "
               "range of single precision. Multiply every value by the same power of ten (for "
               "instance " +
               std::string(scale) +
               ") and run again: the percentages and relative uncertainties stay the same and "
               "regain their digits; the means and standard deviations need dividing by it.";
        return out;
    }
    // Every low figure is a classical one here, since a low robust figure would have set `spread`.
    if (!spread) {
        out += "Single-precision sums over the many values of this design have lost them; "
               "subtracting a constant does not restore them.";
        return out;
    }
    out += "The spread of the values is tiny beside their size. Subtract the same constant from "
           "every value";
    const double offset = SuggestedOffset(results);
    if (offset != 0.0)
        out += " (for instance " + FormatFigure(offset) + ", near the mean)";
    // Unlike a common factor, which cancels in a ratio to the mean, a subtracted constant changes
    // the mean alone, so the relative uncertainties have to be worked out again.
    out += " and run again: the standard deviations and percentages stay the same (the robust "
           "ones to their last digit) and regain their digits; only the means need the constant "
           "added back, and the relative uncertainties then follow from the restored mean.";
    return out;
}

} // namespace tulve
