/*
 * Puts the figures of an uncertainty statement into English sentences, for either the robust or
 * the classical block. BlockSentences builds one sentence for each of three levels through
 * Sentence, which adds the interval, the coverage factor and, when a unit is known, the result in
 * that unit. The statement's scale decides throughout between percentages and uncertainty factors.
 * Figures that are absent become a dash or a short phrase, so the sentence keeps its shape.
 */
#include "analysis/StatementSentences.h"

#include "analysis/FigureFormat.h"
#include "analysis/GumRounding.h"
#include "analysis/LevelIndexes.h"

namespace tulve {

using namespace level_indexes;

namespace {

std::string Two(double value)
{
    return RoundSignificant(value, 2);
}

// F_U to the second significant digit of F_U - 1, the uncertainty it stands
// for: 1.1634 gives "1.16", 4.24 gives "4.2".
std::string Factor(double f)
{
    return RoundAtExponent(f, LastSignificantExponent(f - 1.0, 2));
}

std::string WithUnit(const std::string& text, const std::string& unit)
{
    return unit.empty() ? text : text + " " + unit;
}

// Reads only the first interval of the level. Factors have no unit, so the percent sign appears on
// the linear scale alone.
std::string Interval(const LevelStatement& l, bool log)
{
    if (l.Intervals.empty() || !l.Intervals.front().Defined)
        return "no 95 % CI";
    const StatementInterval& i = l.Intervals.front();
    const std::string lower = log ? Factor(i.UncertaintyLower) : Two(i.UncertaintyLower) + " %";
    const std::string upper = log ? Factor(i.UncertaintyUpper) : Two(i.UncertaintyUpper) + " %";
    return "95 % CI " + lower + " to " + upper + (i.OneSided ? ", one-sided" : "");
}

// The reasons for a missing factor are tried in order: too few degrees of freedom is reported even
// when the component is also estimated as 0. DegreesOfFreedom must be filled whenever
// CoverageFactor and UncertaintyT are, as it is read there without a test.
std::string CoverageFactor(const LevelStatement& l, bool log)
{
    if (l.CoverageFactor && l.UncertaintyT) {
        const std::string figure =
            log ? "F_U = " + Factor(*l.UncertaintyT) : "U\u2032 = " + Two(*l.UncertaintyT) + " %";
        return "with k = " + RoundSignificant(*l.CoverageFactor, 3) +
               " from \u03bd_eff = " + Two(*l.DegreesOfFreedom) + ", " + figure;
    }
    // The 1 in the text is written out, so a change of kMinimumCoverageDegrees must be carried
    // into it by hand.
    if (l.DegreesOfFreedom && *l.DegreesOfFreedom < kMinimumCoverageDegrees)
        return "no t-based k (\u03bd_eff = " + Two(*l.DegreesOfFreedom) + " < 1)";
    if (l.Zero)
        return "no t-based k (the component is estimated as 0)";
    return "no t-based k";
}

std::string Sentence(const UncertaintyStatement& statement, const BlockStatement& block,
                     const char* name, std::size_t level)
{
    const LevelStatement& l = block.Levels[level];
    const bool log = statement.Scale == StatementScale::Log;
    const std::string levelName(LevelName(static_cast<VarianceLevel>(level)));
    std::string out = levelName + (log ? " uncertainty factor (" : " uncertainty (") + name +
                      (log ? ", ln x): F_U = " : "): U\u2032 = ");
    if (l.Uncertainty)
        out += log ? Factor(*l.Uncertainty) : Two(*l.Uncertainty) + " %";
    else
        out += "-";
    out += " (" + Interval(l, log) + "), k = 2; " + CoverageFactor(l, log);
    const std::string& unit = statement.Unit;
    if (!unit.empty() && !log && l.ExpandedK2 && *l.ExpandedK2 > 0) {
        // The mean is rounded to the decimal place of the uncertainty's second significant digit:
        // 123.42 with 3.46 reads 123.4 ± 3.5. The test above keeps an uncertainty of 0, which has
        // no significant digit, away from this.
        const int last = LastSignificantExponent(*l.ExpandedK2, 2);
        out += "; mean " + RoundAtExponent(block.Mean, last) + " \u00b1 " +
               WithUnit(Two(*l.ExpandedK2), unit) + " (k = 2)";
    } else if (!unit.empty() && log && block.GeometricMean && l.RangeLower && l.RangeUpper &&
               *l.RangeUpper > *block.GeometricMean) {
        // The range is not symmetric, so its upper distance from the geometric mean sets the
        // rounding. A mean of 50 with a range of 40.13 to 62.3 has a distance of 12.3, and all
        // three are given to whole units. The condition above makes this distance positive.
        const int last = LastSignificantExponent(*l.RangeUpper - *block.GeometricMean, 2);
        out += "; geometric mean " + WithUnit(RoundAtExponent(*block.GeometricMean, last), unit) +
               ", range " + RoundAtExponent(*l.RangeLower, last) + " to " +
               WithUnit(RoundAtExponent(*l.RangeUpper, last), unit) + " (k = 2)";
    }
    return out + ".";
}

std::string Verdict(const std::optional<bool>& met)
{
    // An empty optional means the test could not be decided and must not read as "not met".
    return met ? (*met ? "met" : "not met") : "-";
}

std::string Share(const std::optional<double>& share)
{
    // Shares are fractions and become percentages here: 0.123 gives "12 %".
    return share ? Two(100.0 * *share) + " %" : "-";
}

} // namespace

std::string BlockSentences(const UncertaintyStatement& statement, bool robust)
{
    const BlockStatement& block = robust ? statement.Robust : statement.Classical;
    const char* name = robust ? "robust" : "classical";
    return Sentence(statement, block, name, M) + " " + Sentence(statement, block, name, S) + " " +
           Sentence(statement, block, name, A);
}

std::string FitnessSentence(const UncertaintyStatement& statement, bool robust)
{
    // Each criterion is reported twice, for the estimate and for the upper limit, so a reader can
    // see when only the estimate meets it. The "at most 20 %" is fixed text beside verdicts that
    // were decided before this call.
    const FitnessForPurpose& f = robust ? statement.Robust.Fitness : statement.Classical.Fitness;
    std::string out = std::string("Fitness for purpose (") + (robust ? "robust" : "classical") +
                      "): the measurement variance is " + Share(f.MeasurementShare) +
                      " of the total (" + Share(f.MeasurementShareUpper) +
                      " at the upper limit of s_M), sampling " +
                      Share(f.SamplingShareOfMeasurement) +
                      " of the measurement variance; at most 20 % of the total: " + Verdict(f.Met) +
                      " (at the upper limit: " + Verdict(f.MetAtUpperLimit) + ")";
    // The target clause appears only when a target was set; the target goes through FormatFigure
    // instead of being cut to two digits like the computed shares.
    if (f.Target)
        out += "; target U\u2032 \u2264 " + FormatFigure(*f.Target) +
               " %: " + Verdict(f.TargetMet) +
               " (at the upper limit: " + Verdict(f.TargetMetAtUpperLimit) + ")";
    return out + ".";
}

} // namespace tulve
