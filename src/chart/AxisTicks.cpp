/*
 * Picks a round step for an axis and writes its tick values with decimals to match.
 */
#include "chart/AxisTicks.h"

#include <algorithm>
#include <cmath>

namespace tulve {

double RoundTickStep(double span)
{
    if (!(span > 0) || !std::isfinite(span))
        return 1;
    const double raw = span / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // Span 12: raw is 2.4 and power 1, so 5 is taken; a raw of 7 passes all three and gives 10.
    for (const double m : {1.0, 2.0, 5.0})
        if (m * power >= raw)
            return m * power;
    return 10 * power;
}

QString TickText(double value, double step)
{
    // Step 0.2 gives one decimal, step 20 none.
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step))));
    return QString::number(value, 'f', decimals);
}

} // namespace tulve
