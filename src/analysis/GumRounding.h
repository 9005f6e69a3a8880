#pragma once

#include <string>

namespace tulve {

// Figures rounded for a statement a reader quotes, as the GUM advises (an
// uncertainty to two significant digits, the value to the uncertainty's last
// digit). A tie is rounded half up, away from zero, on the figure's shortest
// decimal form: 0.125 becomes 0.13, as a reader rounding the printed 0.125
// would. Texts are in plain decimals, without exponent; not-a-number and
// infinities give "-".

// `digits` (at least 1) significant digits: 4412.6 to 2 gives "4400"; 0
// gives "0".
std::string RoundSignificant(double value, int digits);

// The decimal exponent of the last digit RoundSignificant keeps: -1 for
// 0.72 to 2 digits, 1 for 720. After rounding up (9.96 to "10") the last kept
// digit is one place higher.
int LastSignificantExponent(double value, int digits);

// Rounded at the digit 10^exponent: 4412.6 at 1 gives "4410", at -2 "4412.60".
std::string RoundAtExponent(double value, int exponent);

} // namespace tulve
