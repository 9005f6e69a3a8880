#pragma once

#include <cmath>

// The arithmetic discipline every figure of a run follows: each stored quantity
// is a float; a compound expression is evaluated in double from its float
// operands and rounded to float once, where it is stored; each addition to a
// running sum is rounded back to float before the next one. These helpers keep
// that visible at the call sites.
namespace tulve::precision {

// sum = float(double(sum) + term), the term being the unrounded double.
inline void Accumulate(float& sum, double term)
{
    sum = static_cast<float>(static_cast<double>(sum) + term);
}

inline float Store(double value)
{
    return static_cast<float>(value);
}

inline double Square(double value)
{
    return std::pow(value, 2);
}

inline float StoredRoot(double value)
{
    return static_cast<float>(std::sqrt(value));
}

} // namespace tulve::precision
