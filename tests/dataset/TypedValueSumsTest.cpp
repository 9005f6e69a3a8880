#include <gtest/gtest.h>

#include "dataset/TypedValueSums.h"

namespace tulve {
namespace {

TEST(TypedValueSums, SampleMeansAndWithinSquaresOfTheValuesAsTheyCame)
{
    // 2 sites x 2 samples x 2 analyses: samples (1, 3), (10, 14), (5, 5), (0.1, 0.3).
    TypedValueSums sums(2, 2, 2);
    for (double v : {1.0, 3.0, 10.0, 14.0, 5.0, 5.0, 0.1, 0.3})
        sums.Add(v);
    ASSERT_TRUE(sums.Complete());
    ASSERT_EQ(sums.SampleMeans().size(), 4u);
    EXPECT_EQ(sums.SampleMeans()[0], 2.0);
    EXPECT_EQ(sums.SampleMeans()[1], 12.0);
    EXPECT_EQ(sums.SampleMeans()[2], 5.0);
    EXPECT_DOUBLE_EQ(sums.SampleMeans()[3], 0.2);
    EXPECT_DOUBLE_EQ(sums.WithinSampleSumOfSquares(), 2 + 8 + 0 + 0.02);
    EXPECT_EQ(sums.LargestMagnitude(), 14.0);
}

TEST(TypedValueSums, OnlyExactlyTheShapesValuesAreComplete)
{
    // A reader that stopped early, or one that gave more than the shape holds,
    // leaves sums that must not stand for the dataset.
    for (int count : {0, 1, 7, 9, 16}) {
        SCOPED_TRACE(count);
        TypedValueSums sums(2, 2, 2);
        for (int v = 0; v < count; ++v)
            sums.Add(v);
        EXPECT_FALSE(sums.Complete());
    }
    EXPECT_FALSE(TypedValueSums().Complete());
}

} // namespace
} // namespace tulve
