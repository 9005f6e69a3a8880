/*
 * Turns the mean squares of a nested design into standard deviations by subtracting the level
 * below.
 */
#include "analysis/ComponentDeviations.h"

#include <cmath>

#include "analysis/LevelIndexes.h"

namespace tulve {

using namespace level_indexes;

std::array<double, kLevelCount>
ComponentDeviations(const std::array<float, kLevelCount>& meanSquare, int samples, int analyses)
{
    const double msG = meanSquare[G];
    const double msS = meanSquare[S];
    const double msA = meanSquare[A];
    std::array<double, kLevelCount> s{};
    s[A] = std::sqrt(msA);
    // Kept as a variance because Measurement reuses it: mean squares 10 and 2 with 2 analyses give
    // 4, so Measurement is sqrt(6).
    const double sampling = msS > msA ? (msS - msA) / analyses : 0.0;
    s[S] = std::sqrt(sampling);
    s[G] = msG > msS ? std::sqrt((msG - msS) / (static_cast<double>(analyses) * samples)) : 0.0;
    s[M] = std::sqrt(sampling + msA);
    return s;
}

} // namespace tulve
