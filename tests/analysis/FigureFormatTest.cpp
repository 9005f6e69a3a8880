/*
 * Pins down the exact text of FormatFigure and PadFigure, on which the byte-exact report rests.
 * The cases sit where general formatting can go wrong: ties, carries that change the exponent, the
 * switch between fixed and scientific form, and values that are not finite. Further tests cover
 * the range of the precision, the decimal separator and the padding.
 */
#include <cmath>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "analysis/FigureFormat.h"

namespace tulve {
namespace {

// `precision` counts significant digits, not decimals.
struct FormatCase
{
    const char* name;
    double value;
    int precision;
    const char* text;
};

TEST(FormatFigure, GeneralFormatAtTheHardSpots)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The form depends on the exponent after rounding: fixed from -4 up to one less than the
    // precision, scientific outside. So 99999999.5 at 8 digits rounds to 1E008, exponent 8, and
    // turns scientific, while 0.000099999999999 rounds up to 0.0001 and turns fixed. 12.0078125 is
    // exact in binary and thus a true tie, which goes away from zero, where rounding to even would
    // give 12.007812. Its neighbour just below must round down, so the decision has to rest on the
    // full binary value. Trailing zeros are dropped, and exponents have at least three digits.
    const FormatCase cases[] = {
        {"fraction", 16.5, 8, "16.5"},
        {"whole number", 200, 8, "200"},
        {"float of a root", static_cast<float>(0.70710677), 8, "0.70710677"},
        {"eight integer digits stay fixed", 12345678, 8, "12345678"},
        {"nine integer digits go scientific", 123456789, 8, "1.2345679E008"},
        {"smallest fixed exponent", 0.0001, 8, "0.0001"},
        {"below it scientific", 0.00001234, 8, "1.234E-005"},
        {"exact tie rounds away from zero", 12.0078125, 8, "12.007813"},
        {"negative exact tie", -12.0078125, 8, "-12.007813"},
        {"just below a tie rounds down", std::nextafter(12.0078125, 0.0), 8, "12.007812"},
        {"carry into a new digit", 99999999.5, 8, "1E008"},
        {"carry back into fixed range", 0.000099999999999, 8, "0.0001"},
        {"carry through the point", 9.99999999, 8, "10"},
        {"negative", -1.5, 8, "-1.5"},
        {"huge", 1e300, 8, "1E300"},
        {"float subnormal", static_cast<double>(std::numeric_limits<float>::denorm_min()), 8,
         "1.4012985E-045"},
        {"zero", 0.0, 8, "0"},
        {"negative zero", -0.0, 8, "0"},
        {"not a number", nan, 8, "NAN"},
        {"infinity", inf, 8, "INF"},
        {"negative infinity", -inf, 8, "-INF"},
        {"grid: float of 0.1", static_cast<float>(0.1), 6, "0.1"},
        {"grid: six digits", static_cast<float>(123.4567), 6, "123.457"},
        {"grid: below one million fixed", 999999, 6, "999999"},
        {"grid: one million scientific", 1e6, 6, "1E006"},
        {"grid: rounding up to one million", 999999.5, 6, "1E006"},
        {"one digit: a tie rounds away", 0.25, 1, "0.3"},
        {"one digit: fixed up to one integer digit", 9.4, 1, "9"},
        {"one digit: carry out of the fixed range", 9.5, 1, "1E001"},
        {"most digits: the binary value's own", 0.1, 39,
         "0.100000000000000005551115123125782702118"},
        {"most digits: rounded on the digit after", 2.0 / 3.0, 39,
         "0.666666666666666629659232512494781985879"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatFigure(c.value, c.precision), c.text);
    }
}

TEST(FormatFigure, RefusesAPrecisionOutsideItsRange)
{
    // Covers the values next to both limits and the extremes of int; the table above shows 1 and
    // 39 accepted.
    for (int precision : {kMinFigurePrecision - 1, -8, kMaxFigurePrecision + 1, 767,
                          std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(precision);
        EXPECT_THROW(FormatFigure(16.5, precision), std::invalid_argument);
        // Zero prints as "0" at any valid precision, so a shortcut for it placed ahead of the
        // range check would show up here.
        EXPECT_THROW(FormatFigure(0.0, precision), std::invalid_argument) << "whatever the value";
    }
}

TEST(FormatFigure, UsesTheGivenDecimalSeparator)
{
    // Only the decimal point is replaced; the exponent is untouched, and a whole number has no
    // separator to change.
    EXPECT_EQ(FormatFigure(16.5, 8, ','), "16,5");
    EXPECT_EQ(FormatFigure(0.00001234, 8, ','), "1,234E-005");
    EXPECT_EQ(FormatFigure(200, 8, ','), "200");
}

TEST(PadFigure, PadsToElevenAndAlwaysAddsASpace)
{
    // The result is 11 characters long or one more than the figure, whichever is greater. Ten
    // characters get one space, and the 13 of "1.2345679E008" make 14, so neighbouring columns
    // never touch even when a figure overruns its width.
    EXPECT_EQ(PadFigure("0"), "0" + std::string(10, ' '));
    EXPECT_EQ(PadFigure("100"), "100" + std::string(8, ' '));
    EXPECT_EQ(PadFigure("0.70710677"), "0.70710677 ");
    EXPECT_EQ(PadFigure("1.2345679E008"), "1.2345679E008 ");
    EXPECT_EQ(PadFigure(""), std::string(11, ' '));
}

} // namespace
} // namespace tulve
