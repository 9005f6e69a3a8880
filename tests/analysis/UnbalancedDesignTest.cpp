/*
 * Checks how a design is built from a grid of values and a mask of missing cells, and which
 * message it gives when it cannot be analysed. FromDataset drops masked cells and then samples
 * left empty, and the result is compared with a design written out by hand. A faulty design can
 * still be constructed; Refusal names the fault, or returns nothing when the analysis can go
 * ahead.
 */
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/UnbalancedDesign.h"
#include "support/Datasets.h"

namespace tulve {
namespace {

using Sites = std::vector<UnbalancedDesign::Site>;

TEST(UnbalancedDesign, MaskedCellsAndEmptySamplesLeaveTheDesign)
{
    // 2 sites x 3 samples x 2 analyses; site 2 loses its whole sample 2.
    const NestedDataset data = test::MakeDataset(2, 3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // One flag per cell, analysis fastest, then sample, then site. Flags 1, 8, 9 and 11 remove the
    // values 2, 9, 10 and 12; the pair 9 and 10 is the whole of sample 2 at site 2, so 8 values in
    // 5 samples remain.
    const std::vector<bool> missing{false, true,  false, false, false, false,
                                    false, false, true,  true,  false, true};
    const UnbalancedDesign design = UnbalancedDesign::FromDataset(data, missing);
    EXPECT_EQ(design, UnbalancedDesign(Sites{{{1}, {3, 4}, {5, 6}}, {{7, 8}, {11}}}));
    EXPECT_EQ(design.SampleCount(), 5);
    EXPECT_EQ(design.ValueCount(), 8u);
    EXPECT_FALSE(design.IsBalanced());
    EXPECT_EQ(design.Refusal(), std::nullopt);
}

TEST(UnbalancedDesign, NoMissingCellGivesTheBalancedDesign)
{
    const NestedDataset data = test::WorkedExample();
    const UnbalancedDesign design =
        UnbalancedDesign::FromDataset(data, std::vector<bool>(8, false));
    EXPECT_TRUE(design.IsBalanced());
    EXPECT_EQ(design, UnbalancedDesign(Sites{{{10, 11}, {12, 13}}, {{20, 21}, {22, 23}}}));
}

TEST(UnbalancedDesign, MaskOfTheWrongLengthIsRefused)
{
    const NestedDataset data = test::WorkedExample();
    // The dataset has 8 cells; a mask one short or one too long is refused, not padded or cut.
    EXPECT_THROW(UnbalancedDesign::FromDataset(data, std::vector<bool>(7, false)),
                 std::invalid_argument);
    EXPECT_THROW(UnbalancedDesign::FromDataset(data, std::vector<bool>(9, false)),
                 std::invalid_argument);
}

TEST(UnbalancedDesign, RefusalNamesWhatIsMissingAndWhatToAdd)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        Sites sites;
        // No text means that the design is accepted.
        std::optional<std::string> refusal;
    };
    // Several designs have more than one fault, so the table also fixes which is reported first: a
    // value that is not finite comes before too few sites. Positions in the messages count from 1
    // and follow the design as entered, so the NaN after an empty sample is still in sample 2.
    const Case cases[] = {
        {"staggered", {{{1, 2}, {3}}, {{4, 5}, {6}}}, std::nullopt},
        {"one repeated analysis and one repeated sample suffice",
         {{{1, 2}}, {{3}, {4}}, {{5}}},
         std::nullopt},
        {"no site",
         {},
         "The design has 0 sites; the analysis needs at least 2: add 2 sites with "
         "values."},
        {"one site",
         {{{1, 2}, {3}}},
         "The design has 1 site; the analysis needs at least 2: add 1 site with values."},
        {"a site whose samples are all empty counts as a site with no value",
         {{{1, 2}, {3}}, {{}, {}}},
         "Site 2 has no value: enter at least one value there."},
        {"several sites with no value",
         {{}, {{1, 2}, {3}}, {}, {{}}},
         "3 sites have no value (sites 1, 3, 4): enter at least one value at each of them."},
        {"no sample analysed twice",
         {{{1}, {2}}, {{3}, {4}}, {{5}}},
         "None of the 5 samples has 2 analyses, so the analysis component cannot be "
         "estimated: add a second analysis to at least one sample."},
        {"no site sampled twice, an empty sample not counting",
         {{{1, 2}, {}}, {{3, 4}}},
         "None of the 2 sites has 2 samples with values, so the sampling component cannot be "
         "estimated: add a second sample with a value to at least one site."},
        {"not a number, placed before empty samples are dropped",
         {{{1, 2}, {3}}, {{}, {4, nan}}},
         "The value of site 2, sample 2, analysis 2 is not a finite number; correct it or mark "
         "it missing."},
        {"infinity comes before the other faults",
         {{{inf}}},
         "The value of site 1, sample 1, analysis 1 is not a finite number; correct it or mark "
         "it missing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnbalancedDesign(c.sites).Refusal(), c.refusal);
    }
}

TEST(UnbalancedDesign, ManySitesWithNoValueAreCountedAndTheListIsCut)
{
    // Sites 2 to 13 stay empty, which makes 12. The message gives the full count but lists the
    // first ten numbers, then an ellipsis.
    Sites sites(14);
    sites[0] = {{1, 2}, {3}};
    sites[13] = {{4}};
    EXPECT_EQ(UnbalancedDesign(sites).Refusal(),
              "12 sites have no value (sites 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, ...): enter at "
              "least one value at each of them.");
}

} // namespace
} // namespace tulve
