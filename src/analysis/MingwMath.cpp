// The mathematical functions of the Windows C runtime, double and long double
// alike (Boost.Math computes double figures in long double), are now and
// then far more than a unit in the last place off the correctly rounded
// result that Linux's C library nearly always gives, and the analysis texts
// show every digit. On MinGW-w64 these definitions take the place of the
// runtime's: each is computed with 113 bits and rounded once, which is the
// correctly rounded value except in cases too rare to meet. The special
// values follow the C standard's annex F.
#include <cmath>
#include <limits>

#include <boost/multiprecision/cpp_bin_float.hpp>

namespace {

using Wide = boost::multiprecision::cpp_bin_float_quad;

template <class T> T Nan()
{
    return std::numeric_limits<T>::quiet_NaN();
}

template <class T> T Infinity()
{
    return std::numeric_limits<T>::infinity();
}

template <class T> T Exp(T x)
{
    if (std::isnan(x))
        return x;
    if (std::isinf(x))
        return x > 0 ? x : T(0);
    return boost::multiprecision::exp(Wide(x)).template convert_to<T>();
}

template <class T> T Log(T x, bool ten)
{
    if (std::isnan(x) || x == Infinity<T>())
        return x;
    if (x < 0)
        return Nan<T>();
    if (x == 0)
        return -Infinity<T>();
    const Wide wide(x);
    return (ten ? boost::multiprecision::log10(wide) : boost::multiprecision::log(wide))
        .template convert_to<T>();
}

// Below this size 1 + x and exp(x) - 1 lose too much even in 113 bits, and
// three terms of the series are exact enough.
constexpr long double kTiny = 0x1p-40L;

template <class T> T Log1p(T x)
{
    if (std::isnan(x) || x == Infinity<T>())
        return x;
    if (x < -1)
        return Nan<T>();
    if (x == -1)
        return -Infinity<T>();
    const Wide wide(x);
    if (std::fabs(x) < kTiny)
        return (wide - wide * wide / 2 + wide * wide * wide / 3).template convert_to<T>();
    return boost::multiprecision::log(1 + wide).template convert_to<T>();
}

template <class T> T Expm1(T x)
{
    if (std::isnan(x))
        return x;
    if (std::isinf(x))
        return x > 0 ? x : T(-1);
    const Wide wide(x);
    if (std::fabs(x) < kTiny)
        return (wide + wide * wide / 2 + wide * wide * wide / 6).template convert_to<T>();
    return (boost::multiprecision::exp(wide) - 1).template convert_to<T>();
}

template <class T> bool IsOddInteger(T y)
{
    return std::isfinite(y) && std::trunc(y) == y && std::fmod(y, T(2)) != 0;
}

template <class T> T Pow(T x, T y)
{
    if (y == 0 || x == 1)
        return T(1);
    if (std::isnan(x) || std::isnan(y))
        return Nan<T>();
    const bool odd = IsOddInteger(y);
    if (std::isinf(y)) {
        const T size = std::fabs(x);
        if (size == 1)
            return T(1);
        return (size < 1) == (y > 0) ? T(0) : Infinity<T>();
    }
    if (x == 0 || std::isinf(x)) {
        // 0 and infinity to a power: the size from whether the power is
        // positive, the sign from x only for an odd whole power.
        const bool large = (x == 0) == (y < 0);
        const T size = large ? Infinity<T>() : T(0);
        return odd && std::signbit(x) ? -size : size;
    }
    if (x < 0) {
        if (std::trunc(y) != y)
            return Nan<T>();
        const T size = boost::multiprecision::pow(Wide(-x), Wide(y)).template convert_to<T>();
        return odd ? -size : size;
    }
    return boost::multiprecision::pow(Wide(x), Wide(y)).template convert_to<T>();
}

} // namespace

extern "C" {

double exp(double x)
{
    return Exp(x);
}

long double expl(long double x)
{
    return Exp(x);
}

double log(double x)
{
    return Log(x, false);
}

long double logl(long double x)
{
    return Log(x, false);
}

double log10(double x)
{
    return Log(x, true);
}

long double log10l(long double x)
{
    return Log(x, true);
}

double log1p(double x)
{
    return Log1p(x);
}

long double log1pl(long double x)
{
    return Log1p(x);
}

double expm1(double x)
{
    return Expm1(x);
}

long double expm1l(long double x)
{
    return Expm1(x);
}

double pow(double x, double y)
{
    return Pow(x, y);
}

long double powl(long double x, long double y)
{
    return Pow(x, y);
}
}
