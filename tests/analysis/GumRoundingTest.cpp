#include <limits>

#include <gtest/gtest.h>

#include "analysis/GumRounding.h"

namespace tulve {
namespace {

TEST(GumRounding, SignificantDigitsHalfUpInPlainDecimals)
{
    struct Case
    {
        double value;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {16.43, 2, "16"},
        {0.125, 2, "0.13"},
        {0.135, 2, "0.14"},
        {4412.6, 2, "4400"},
        {719.6, 2, "720"},
        {9.96, 2, "10"},
        {0.0996, 2, "0.10"},
        {2.2814, 3, "2.28"},
        {8.6449, 2, "8.6"},
        {0.31, 2, "0.31"},
        {0.000312, 2, "0.00031"},
        {-12.5, 2, "-13"},
        {2.0, 3, "2.00"},
        {1.5e13, 2, "15000000000000"},
        {0.0, 2, "0"},
        {95.0, 1, "100"},
        {0.994, 2, "0.99"},
        {std::numeric_limits<double>::infinity(), 2, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundSignificant(c.value, c.digits), c.text);
    }
}

// The value to the uncertainty's last digit: "4410 ± 720".
TEST(GumRounding, ValueToTheLastDigitOfItsUncertainty)
{
    EXPECT_EQ(LastSignificantExponent(719.6, 2), 1);
    EXPECT_EQ(LastSignificantExponent(0.72, 2), -2);
    EXPECT_EQ(LastSignificantExponent(9.96, 2), 0);
    EXPECT_EQ(RoundAtExponent(4412.6, LastSignificantExponent(719.6, 2)), "4410");
    EXPECT_EQ(RoundAtExponent(4415.0, 1), "4420");
    EXPECT_EQ(RoundAtExponent(99.459373, LastSignificantExponent(7.8, 2)), "99.5");
    EXPECT_EQ(RoundAtExponent(4412.6, -2), "4412.60");
    EXPECT_EQ(RoundAtExponent(0.004, -2), "0.00");
    EXPECT_EQ(RoundAtExponent(0.006, -2), "0.01");
    EXPECT_EQ(RoundAtExponent(-0.004, -2), "0.00");
    EXPECT_EQ(RoundAtExponent(40.0, 2), "0");
    EXPECT_EQ(RoundAtExponent(60.0, 2), "100");
}

} // namespace
} // namespace tulve
