/*
 * Sends datasets through WriteExportFile and ReadImportFile by way of string streams, and checks
 * both the exact text and that the import gives the same dataset back. The text has no header, so
 * the import learns the shape from its caller; several tests read one and the same export under
 * different shapes to see what is accepted. ThreeSites and Import supply that dataset and the
 * reading call.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "files/ExchangeText.h"
#include "files/TokenFormat.h"

namespace tulve {
namespace {

NestedDataset ThreeSites()
{
    NestedDataset d;
    d.Resize(3, 2, 2);
    for (int i = 0; i < 3; ++i) {
        d.SetSiteReference(i, "Site" + std::to_string(i + 1));
        // v counts a site's four values sample by sample: at i = 2, v = 3 this sets sample 1,
        // analysis 1 to 20 + 3 + 0.25 = 23.25. Quarters are exact in a float, so no rounding shows
        // in the text.
        for (int v = 0; v < 4; ++v)
            d.SetValue(i, v / 2, v % 2, 10.0f * i + v + 0.25f);
    }
    return d;
}

Expected<NestedDataset> Import(const std::string& text, int sites, int samples, int analyses)
{
    std::istringstream in(text);
    // No file is opened: "data.txt" is just the name that error messages begin with.
    return ReadImportFile(in, "data.txt", sites, samples, analyses);
}

TEST(ExchangeText, ExportIsTheSiteLinesWithoutHeader)
{
    std::ostringstream out;
    WriteExportFile(out, ThreeSites());
    EXPECT_EQ(out.str(), "Site1 0.25 1.25 2.25 3.25 \n"
                         "Site2 10.25 11.25 12.25 13.25 \n"
                         "Site3 20.25 21.25 22.25 23.25 \n");
}

TEST(ExchangeText, ExportKeepsTheDigitsAValueNeeds)
{
    NestedDataset d;
    d.Resize(2, 2, 2);
    d.SetSiteReference(0, "ND1");
    d.SetSiteReference(1, "ND2");
    const float values[] = {0.5126125f, 1234567.0f, 0.25f, 1.234567e-5f,
                            0.512664f,  1e-5f,      10.0f, 1023.99994f};
    // v = 5 goes to site 1, sample 0, analysis 1, so the second text line starts with the fifth
    // value.
    for (int v = 0; v < 8; ++v)
        d.SetValue(v / 4, v / 2 % 2, v % 2, values[v]);
    std::ostringstream out;
    WriteExportFile(out, d);
    EXPECT_EQ(out.str(), "ND1 0.5126125 1234567 0.25 1.234567e-05 \n"
                         "ND2 0.512664 1e-05 10 1023.99994 \n");
    const auto back = Import(out.str(), 2, 2, 2);
    ASSERT_TRUE(back) << back.error().Message;
    EXPECT_EQ(back.value(), d);
}

TEST(ExchangeText, ImportReadsExactlyTheCurrentShape)
{
    std::ostringstream out;
    WriteExportFile(out, ThreeSites());
    const auto same = Import(out.str(), 3, 2, 2);
    ASSERT_TRUE(same) << same.error().Message;
    EXPECT_EQ(same.value(), ThreeSites());

    const auto fewer = Import(out.str(), 2, 2, 2);
    ASSERT_TRUE(fewer) << "the third line is ignored";
    EXPECT_EQ(fewer.value().SiteReference(1), "Site2");

    // Values are counted as tokens, wherever the lines break. A site may spread over five lines,
    // and the last line needs no line end.
    const auto oneValuePerLine = Import("Site1\n0.25\n1.25\n2.25\n3.25\nSite2\t10.25\t11.25 12.25 "
                                        "13.25\nSite3 20.25 21.25 22.25 23.25",
                                        3, 2, 2);
    ASSERT_TRUE(oneValuePerLine);
    EXPECT_EQ(oneValuePerLine.value(), ThreeSites());
}

TEST(ExchangeText, ShapeMismatchIsAnErrorNotAHalfImport)
{
    std::ostringstream out;
    WriteExportFile(out, ThreeSites());
    // Six values are due per site but the line has four, so the fifth token asked for is the next
    // site's reference. It is no number, which is what gives the mismatch away.
    const auto wider = Import(out.str(), 3, 2, 3);
    ASSERT_FALSE(wider);
    EXPECT_EQ(wider.error().Message,
              "data.txt: line 2, site 1 (Site1): expected value 5 of 6 (sample 2, analysis 2), "
              "found \"Site2\" (a finite number in single precision is due).");
    // The text ends after three whole sites, so the failure is laid to the fourth, counted from 1.
    const auto more = Import(out.str(), 4, 2, 2);
    ASSERT_FALSE(more);
    EXPECT_EQ(more.error().Site, 4);
}

TEST(ExchangeText, ExportThatBeginsLikeWideTextStillImports)
{
    // The first site's reference begins the export: bytes that would make it
    // look like UTF-16 or UTF-32 text are written so that they do not.
    struct Case
    {
        std::string held;
        const char* written;
    };
    // Zero bytes at either end are dropped and those between letters become "_"; if nothing is
    // left, "-" is written. A leading FF FE or FE FF is kept but gets "_" in front, so the file no
    // longer starts with a byte order mark. The strings need a length because of their zero bytes.
    const Case cases[] = {{std::string("\0\0\0"
                                       "2A",
                                       5),
                           "2A"},
                          {std::string("a\0b\0c\0d\0", 8), "a_b_c_d"},
                          {"\xFF\xFE"
                           "S1",
                           "_\xFF\xFE"
                           "S1"},
                          {"\xFE\xFF", "_\xFE\xFF"},
                          {std::string("\0", 1), "-"},
                          {std::string("\0\xEF\xBB\xBF"
                                       "A",
                                       5),
                           "A"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.held));
        EXPECT_EQ(SiteReferenceForFile(c.held), c.written);
        NestedDataset d;
        d.Resize(2, 2, 2);
        // Only site 0 can stand at the very start of the export, so it alone carries the odd
        // bytes.
        d.SetSiteReference(0, c.held);
        d.SetSiteReference(1, "S2");
        std::ostringstream out;
        WriteExportFile(out, d);
        std::istringstream in(out.str());
        const auto back = ReadImportFile(in, "data.txt", 2, 2, 2);
        ASSERT_TRUE(back) << back.error().Message;
        EXPECT_EQ(back.value().SiteReference(0), c.written);
    }
}

} // namespace
} // namespace tulve
