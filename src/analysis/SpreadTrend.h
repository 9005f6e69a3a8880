#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tulve {

class NestedDataset;

// A least-squares line y = intercept + slope x through points, with the 95 %
// intervals of both coefficients from Student's t on n - 2 degrees of freedom.
struct SpreadLine
{
    std::vector<double> X; // the site means
    std::vector<double> Y; // the spreads
    double Slope = 0.0;
    double Intercept = 0.0;
    // Not defined for fewer than 3 points, or when every x is the same.
    std::optional<double> SlopeLower, SlopeUpper;
    std::optional<double> InterceptLower, InterceptUpper;
    bool Proportional = false; // see SpreadTrend

    bool operator==(const SpreadLine&) const = default;
};

// Whether the duplicate spread grows with concentration, at the sampling level
// (each site's standard deviation of its sample means, |d| / sqrt 2 for two
// samples) and the analysis level (each site's pooled standard deviation of the
// analyses within its samples), both against the site mean.
//
// A level's spread is proportional to the level when the slope's interval lies
// above 0, the intercept's contains 0 and every value of the data is above 0;
// the log-scale statement then describes the uncertainty better, and Verdict
// says so. Values that are not finite give lines and intervals that are not
// numbers and no verdict; nothing throws.
struct SpreadTrend
{
    SpreadLine Sampling;
    SpreadLine Analysis;
    bool PositiveData = false;
    std::string Verdict; // empty unless a level's spread is proportional

    bool operator==(const SpreadTrend&) const = default;
};

// Requires at least 2 sites, samples and analyses.
SpreadTrend ComputeSpreadTrend(const NestedDataset& dataset);

inline constexpr const char* kProportionalSpreadVerdict =
    "the spread grows in proportion to concentration: the uncertainty factor F_U of the "
    "log-scale statement describes it better";

} // namespace tulve
