// The double functions of the Windows C runtime (and their long double
// counterparts there) are now and then one unit in the last place off the
// correctly rounded result that Linux's C library gives, and the analysis
// texts show every digit. On MinGW-w64 these definitions take the place of
// the runtime's: each is computed with 113 bits and rounded once to double,
// which is the correctly rounded value except in cases too rare to meet, as
// Linux's is.
#include <cmath>

#include <boost/multiprecision/cpp_bin_float.hpp>

namespace {

using Wide = boost::multiprecision::cpp_bin_float_quad;

double Narrow(const Wide& value)
{
    return value.convert_to<double>();
}

} // namespace

extern "C" {

double exp(double x)
{
    if (!std::isfinite(x))
        return x > 0 ? x : (std::isnan(x) ? x : 0.0);
    return Narrow(boost::multiprecision::exp(Wide(x)));
}

double log(double x)
{
    if (!(x > 0) || !std::isfinite(x))
        return static_cast<double>(logl(static_cast<long double>(x)));
    return Narrow(boost::multiprecision::log(Wide(x)));
}

double log10(double x)
{
    if (!(x > 0) || !std::isfinite(x))
        return static_cast<double>(log10l(static_cast<long double>(x)));
    return Narrow(boost::multiprecision::log10(Wide(x)));
}

double pow(double x, double y)
{
    if (!(x > 0) || !std::isfinite(x) || !std::isfinite(y) || y == 0 || x == 1)
        return static_cast<double>(powl(static_cast<long double>(x), static_cast<long double>(y)));
    return Narrow(boost::multiprecision::pow(Wide(x), Wide(y)));
}
}
