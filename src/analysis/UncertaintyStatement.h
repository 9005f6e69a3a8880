#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/VarianceLevel.h"

namespace tulve {

// The uncertainty statement of a run: beside the designed report, not part of
// it. Every figure is computed in double precision from the stored
// single-precision mean squares of a block; a figure that is not defined for a
// level is left empty (shown as "-").

inline constexpr double kStatementConfidence = 0.95;
// Two-sided 95 %: 2.5 % in each tail.
inline constexpr double kStatementAlpha = 0.025;

// The coverage factor k = t(nu_eff) is given only from this many effective
// degrees of freedom on, and comes with a warning below kFewCoverageDegrees.
inline constexpr double kMinimumCoverageDegrees = 1.0;
inline constexpr double kFewCoverageDegrees = 3.0;

enum class StatementScale : std::uint8_t
{
    Linear, // the values as they are: U' in percent of the mean
    Log     // ln x: F_U = exp(2 s) around the geometric mean
};

enum class IntervalMethod : std::uint8_t
{
    ExactChiSquare,      // analysis level of the classical block
    MlsDifference,       // sampling and geochemical levels of the classical block
    GraybillWangSum,     // measurement level of the classical block
    BootstrapBca,        // robust block
    BootstrapPercentile, // robust block
};

// A short name for tables ("exact chi-square") and a key for JSON and CSV
// ("exact_chi_square").
std::string_view IntervalMethodName(IntervalMethod method) noexcept;
std::string_view IntervalMethodKey(IntervalMethod method) noexcept;

// One confidence interval of a level, on s and on the uncertainty derived from
// s: U' = 200 s / mean (percent) on the linear scale, F_U = exp(2 s) on the log
// scale. Defined is false when the method cannot form the interval for these
// data (a bootstrap with every resample on one side of the estimate, say).
struct StatementInterval
{
    IntervalMethod Method = IntervalMethod::ExactChiSquare;
    bool Defined = false;
    double Lower = 0.0;
    double Upper = 0.0;
    double UncertaintyLower = 0.0;
    double UncertaintyUpper = 0.0;
    // Why an interval is not defined, as a clause ("the sampling mean square
    // lies too far below ..."); empty when it is, or when the statement's
    // warnings already say why.
    std::string Reason;
    // [0, upper] with the whole confidence on the upper limit: the interval of
    // a robust component estimated as 0.
    bool OneSided = false;

    bool operator==(const StatementInterval&) const = default;
};

// A figure that is not finite (it overflowed, or the mean is 0) is left empty.
struct LevelStatement
{
    // The component is estimated as 0 (its mean square is not above the one
    // beneath it): s is 0, its interval is [0, upper], and nu, k and the
    // t-based uncertainty are not defined.
    bool Zero = false;
    double StandardDeviation = 0.0;
    std::vector<StatementInterval> Intervals; // the first is the one tables show first
    std::optional<double> Uncertainty;        // U' with k = 2, or F_U
    std::optional<double> DegreesOfFreedom;   // nu (effective, fractional)
    // k = t at 0.975 below, nu degrees; withheld (with UncertaintyT) below
    // kMinimumCoverageDegrees or where it does not fit a double.
    std::optional<double> CoverageFactor;
    std::optional<double> UncertaintyT; // U' with k, or F_U with k: exp(k s)
    std::optional<double> RangeLower;   // log scale: geometric mean / F_U
    std::optional<double> RangeUpper;   // log scale: geometric mean x F_U
    // In the unit of the values (of ln x on the log scale): U = 2 s and
    // U_t = k s; neither for the Geochemical level, U_t not where k is withheld.
    std::optional<double> ExpandedK2;
    std::optional<double> ExpandedT;

    bool operator==(const LevelStatement&) const = default;
};

// The guide's criterion: the measurement variance at most this share of the
// total variance.
inline constexpr double kFitMeasurementShare = 0.2;

// Whether a block's measurement uncertainty fits its purpose. s_M is the
// block's Measurement s; "upper" puts s_M at the upper limit of its
// recommended interval. Empty where a figure is not defined; the target
// figures only with a target, and on the linear scale.
struct FitnessForPurpose
{
    std::optional<double> MeasurementShare;           // s_M^2 / (s_G^2 + s_M^2)
    std::optional<double> MeasurementShareUpper;      // the same at the upper limit of s_M
    std::optional<double> SamplingShareOfMeasurement; // s_S^2 / s_M^2
    std::optional<bool> Met;                          // share <= kFitMeasurementShare
    std::optional<bool> MetAtUpperLimit;
    std::optional<double> Target;              // P, the target U' in percent
    std::optional<bool> TargetMet;             // U' (k = 2) of Measurement <= P
    std::optional<bool> TargetMetAtUpperLimit; // the upper U' of its interval <= P

    bool operator==(const FitnessForPurpose&) const = default;
};

// One block (classical or robust) on one scale. The Geochemical level has s
// and its interval only: it is no measurement uncertainty.
struct BlockStatement
{
    double Mean = 0.0;                   // of the values, or of ln x on the log scale
    std::optional<double> GeometricMean; // log scale: exp(Mean)
    // The t-based figures rest on Welch-Satterthwaite for independent mean
    // squares with chi-square distributions, which robust mean squares only
    // approximate.
    bool CoverageApproximate = false;
    std::array<LevelStatement, kLevelCount> Levels;
    FitnessForPurpose Fitness;

    bool operator==(const BlockStatement&) const = default;
};

struct BootstrapSummary
{
    int Resamples = 0;
    std::uint64_t Seed = 0;
    int JackknifeGroups = 0; // leave-one-site-out when equal to the number of sites
    int SitesPerGroup = 1;   // the largest group
    // Shares (0 to 1) of the resamples in which a level's robust component is 0.
    std::array<double, kLevelCount> ZeroShare{};
    // Share of the resamples in which some robust iteration stopped at its bound.
    double BoundShare = 0.0;
    // The level per side at which the intervals were read (below the nominal
    // 0.025, so that few sites still reach 95 %: CalibratedBootstrapAlpha).
    double AlphaPerSide = kStatementAlpha;
    // By level, the factor by which the limits' distances from the estimate
    // were stretched on a log scale (1: not at all; StatementBootstrapReading).
    std::array<double, kLevelCount> Stretch{1.0, 1.0, 1.0, 1.0};

    bool operator==(const BootstrapSummary&) const = default;
};

struct UncertaintyStatement
{
    StatementScale Scale = StatementScale::Linear;
    int Sites = 0;
    int Samples = 0;
    int Analyses = 0;
    BlockStatement Classical;
    BlockStatement Robust;
    std::string Unit;                          // of the values, as the user gave it; empty: none
    std::optional<BootstrapSummary> Bootstrap; // empty: no bootstrap was asked for
    std::vector<std::string> Warnings;         // full sentences, in the order found

    bool operator==(const UncertaintyStatement&) const = default;
};

} // namespace tulve
