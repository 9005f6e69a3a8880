/*
 * Checks how a three-level dataset of sites, samples and analyses behaves when it is resized,
 * indexed out of range or asked for a shape it refuses. Most tests start from a dataset filled
 * with recognisable numbers, act on it, and compare single values or the whole dataset with a copy
 * taken beforehand. The error tests run from tables, with a fresh dataset for each row so that no
 * case affects the next.
 */
#include <functional>

#include <gtest/gtest.h>

#include "dataset/DimensionError.h"
#include "dataset/NestedDataset.h"

namespace tulve {
namespace {

// A dataset whose every value encodes its own indexes, so a value that moved
// or survived where it should not is seen at once.
NestedDataset Numbered(int sites, int samples, int analyses)
{
    NestedDataset d;
    d.Resize(sites, samples, analyses);
    for (int i = 0; i < sites; ++i) {
        d.SetSiteReference(i, "S" + std::to_string(i));
        // Site 1, sample 2, analysis 1 holds 100 + 20 + 1 + 1 = 122. The final 1 keeps the value
        // at 0,0,0 apart from a zeroed cell.
        for (int j = 0; j < samples; ++j)
            for (int k = 0; k < analyses; ++k)
                d.SetValue(i, j, k, static_cast<float>(100 * i + 10 * j + k + 1));
    }
    return d;
}

TEST(NestedDataset, ResizeKeepsOverlapAndZeroesWhatItAdds)
{
    NestedDataset d = Numbered(2, 3, 2);
    const NestedDataset before = d;
    d.Resize(2, 3, 2);
    EXPECT_EQ(d, before) << "a resize to the same shape changes nothing";

    d.Resize(3, 3, 3);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k) {
                SCOPED_TRACE(testing::Message() << i << "," << j << "," << k);
                // The sample count stays at 3, so j plays no part: 1,2,1 keeps 122 while 1,2,2 is
                // new and reads 0.
                const bool kept = i < 2 && k < 2;
                EXPECT_EQ(d.Value(i, j, k), kept ? 100.0f * i + 10 * j + k + 1 : 0.0f);
            }
        }
    }
    EXPECT_EQ(d.SiteReference(1), "S1");
    EXPECT_EQ(d.SiteReference(2), "");
}

TEST(NestedDataset, ShrinkingDropsValuesForGood)
{
    NestedDataset d = Numbered(2, 3, 2);
    d.Resize(2, 2, 2);
    d.Resize(2, 3, 2);
    EXPECT_EQ(d.Value(1, 2, 1), 0.0f);
    // Sample 1 was inside both shapes, so it still holds 100 + 10 + 1 + 1.
    EXPECT_EQ(d.Value(1, 1, 1), 112.0f);
}

TEST(NestedDataset, WorkArraysFollowTheShape)
{
    NestedDataset d;
    d.Resize(4, 3, 2);
    const AnalysisWorkArrays& w = d.WorkArrays();
    using S3 = FloatArray<3>::Shape;
    using S2 = FloatArray<2>::Shape;
    using S1 = FloatArray<1>::Shape;
    // The extra parentheses stop the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(w.AnalysisResiduals.shape(), (S3{4, 3, 2}));
    EXPECT_EQ(w.SampleMeans.shape(), (S2{4, 3}));
    EXPECT_EQ(w.SampleResiduals.shape(), (S2{4, 3}));
    EXPECT_EQ(w.SiteMeans.shape(), (S1{4}));
    EXPECT_EQ(w.SiteResiduals.shape(), (S1{4}));
}

TEST(NestedDataset, IndexErrorsCarryIndexAndLength)
{
    struct Case
    {
        const char* name;
        int sites, samples, analyses;
        std::function<void(NestedDataset&)> access;
        // Index and length belong to the dimension that fails. With 3 sites and no samples, site 1
        // is valid, so the error reports sample 0 against length 0.
        long long index;
        std::size_t length;
    };
    const Case cases[] = {
        {"site past the end", 2, 2, 2, [](NestedDataset& d) { d.Value(2, 0, 0); }, 2, 2},
        {"negative sample", 2, 2, 2, [](NestedDataset& d) { d.SetValue(0, -1, 0, 1); }, -1, 2},
        {"analysis past the end", 2, 2, 3, [](NestedDataset& d) { d.Value(1, 1, 3); }, 3, 3},
        {"reference past the end", 2, 2, 2, [](NestedDataset& d) { d.SetSiteReference(5, "x"); }, 5,
         2},
        {"empty dataset", 0, 0, 0, [](NestedDataset& d) { d.Value(0, 0, 0); }, 0, 0},
        {"sites without samples", 3, 0, 2, [](NestedDataset& d) { d.Value(1, 0, 0); }, 0, 0},
        {"work array", 2, 2, 2, [](NestedDataset& d) { d.WorkArrays().SiteMeans.at(2) = 1; }, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NestedDataset d = Numbered(c.sites, c.samples, c.analyses);
        const NestedDataset before = d;
        try {
            c.access(d);
            // Records a failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no index error";
        } catch (const IndexError& e) {
            EXPECT_EQ(e.index(), c.index);
            EXPECT_EQ(e.length(), c.length);
            EXPECT_NE(std::string(e.what()).find(std::to_string(c.index)), std::string::npos);
        }
        EXPECT_EQ(d, before);
    }
}

TEST(NestedDataset, RefusedShapesLeaveTheDatasetAsItWas)
{
    struct Case
    {
        const char* name;
        int sites, samples, analyses;
    };
    // Each row breaks a chosen rule: 32001 x 2 x 2 is only 128004 values, so the count alone
    // refuses it. A plain product of 32000 x 32000 x 0 would be 0 and pass.
    const Case refused[] = {
        {"negative count", 2, -1, 2},
        {"count above 32000", 32001, 2, 2},
        {"too many values", 32000, 32000, 2},
        {"zero count counted as one", 32000, 32000, 0},
        {"just over the value limit", 1000, 1000, 5},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        NestedDataset d = Numbered(2, 2, 2);
        const NestedDataset before = d;
        EXPECT_FALSE(NestedDataset::ShapeAllowed(c.sites, c.samples, c.analyses));
        EXPECT_THROW(d.Resize(c.sites, c.samples, c.analyses), DimensionError);
        EXPECT_EQ(d, before);
    }
    // 4,000,000 values are accepted, while the 5,000,000 in the table above are refused.
    EXPECT_TRUE(NestedDataset::ShapeAllowed(1000, 1000, 4)) << "exactly at the limit";
    EXPECT_TRUE(NestedDataset::ShapeAllowed(32000, 2, 2));
    EXPECT_TRUE(NestedDataset::ShapeAllowed(0, 0, 0));
}

} // namespace
} // namespace tulve
