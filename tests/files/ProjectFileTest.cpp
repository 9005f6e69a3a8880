/*
 * Checks the project text in both directions: datasets are written and compared with exact text,
 * and text, good or bad, is read and compared with values or with the exact error. Written and
 * Read wrap the two stream calls, and several tests chain them into a round trip. FormatFileValue
 * and ParseFileValue are also tested on their own, with the C library's snprintf and strtof as the
 * measure, over fixed lists and over sweeps of float bit patterns. The sweeps are the same on
 * every run.
 */
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

#include <gtest/gtest.h>

#include "files/ProjectFile.h"
#include "files/TokenFormat.h"

namespace tulve {
namespace {

// Tests set only the cells they look at. The rest stay as Resize leaves them, which is written as
// "-" for a reference and 0 for a value.
NestedDataset Design(int sites, int samples, int analyses)
{
    NestedDataset d;
    d.Resize(sites, samples, analyses);
    return d;
}

std::string Written(const NestedDataset& d)
{
    std::ostringstream out;
    // The shape in the header is passed separately from the data; taking it from the dataset's own
    // counts keeps the two in step.
    WriteProjectFile(out, d, {d.SiteCount(), d.SampleCount(), d.AnalysisCount()});
    return out.str();
}

Expected<NestedDataset> Read(const std::string& text)
{
    std::istringstream in(text);
    // The name given here opens each error message, which is why the expected texts start with
    // "survey.prj".
    return ReadProjectFile(in, "survey.prj");
}

TEST(ProjectFile, WritesTheDesignedLayout)
{
    NestedDataset d = Design(2, 2, 2);
    const float values[] = {10.2f, 10.4f, 9.8f, 10.0f, 7.5f, 7.7f, 8.1f, 8.0f};
    for (int v = 0; v < 8; ++v)
        d.SetValue(v / 4, v / 2 % 2, v % 2, values[v]);
    d.SetSiteReference(0, "S1");
    d.SetSiteReference(1, "S2");
    // Trailing zeros are not written, so 10.0 is "10". The number of samples per site comes second
    // in the header and the analyses per sample third.
    EXPECT_EQ(Written(d), "2\n2\n2\nS1 10.2 10.4 9.8 10 \nS2 7.5 7.7 8.1 8 \n");
}

TEST(ProjectFile, ValuesTravelInTheShortestNotationFromSixDigitsThatReadsBack)
{
    struct Case
    {
        float value;
        const char* text;
    };
    // Six digits would turn 1234567 into 1.23457e+06, which is another float, so a seventh is
    // added; 1023.99994 needs nine. The exponent form starts once the exponent reaches the number
    // of digits: 12345678 with eight digits stays plain, 123456784 with eight does not.
    const Case cases[] = {{10.0f, "10"},
                          {0.25f, "0.25"},
                          {-0.001f, "-0.001"},
                          {1e-5f, "1e-05"},
                          {0.0f, "0"},
                          {3.4e38f, "3.4e+38"},
                          {123.457f, "123.457"},
                          // Seven digits and more where six would round.
                          {123.4567f, "123.4567"},
                          {0.5126125f, "0.5126125"},
                          {1234567.0f, "1234567"},
                          {999999.5f, "999999.5"},
                          {1.234567e-5f, "1.234567e-05"},
                          {12345678.0f, "12345678"},
                          {123456784.0f, "1.2345678e+08"},
                          {1.0000001f, "1.0000001"},
                          {1023.99994f, "1023.99994"},
                          {1003261248.0f, "1.00326125e+09"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatFileValue(c.value), c.text);
        NestedDataset d = Design(2, 2, 2);
        // The last cell of the last site, so the value is also the last token before the end of
        // the file.
        d.SetValue(1, 1, 1, c.value);
        const auto back = Read(Written(d));
        ASSERT_TRUE(back) << back.error().Message;
        EXPECT_EQ(back.value().Value(1, 1, 1), c.value);
    }
}

TEST(ProjectFile, EveryFloatReadsBackAndShortValuesLookAsWithSixDigits)
{
    // A sweep over bit patterns reaches subnormals, the largest floats and the
    // magnitudes where %g switches to the exponent form.
    std::uint32_t bits = 1;
    for (int n = 0; n < 200000; ++n) {
        // Unsigned arithmetic wraps at 32 bits, which is well defined, so the same patterns come
        // up in every run and a failure can be repeated.
        bits = bits * 1664525u + 1013904223u;
        float value;
        // Copies the bits as they are. A conversion would give the number's value as a float and
        // never reach subnormals.
        std::memcpy(&value, &bits, sizeof value);
        // Patterns with all exponent bits set are infinities or NaN, which the format does not
        // hold.
        if (!std::isfinite(value))
            continue;
        const std::string text = FormatFileValue(value);
        ASSERT_EQ(ParseFileValue(text), value) << text;
        char six[32];
        std::snprintf(six, sizeof six, "%g", static_cast<double>(value));
        // Where six digits already read back as the same float, the text must be exactly what %g
        // gives; longer text is allowed only where it is needed.
        if (ParseFileValue(six) == value) {
            ASSERT_EQ(text, six);
        }
    }
}

TEST(ProjectFile, OnlyFiniteSingleValuesAreReadHoweverSpelled)
{
    // 309 zeros after a 1 make 1e309, beyond even a double. The 400 zeros push a number's digits
    // far outside that range while its exponent brings the value back.
    const std::string zeros309(309, '0');
    const std::string zeros400(400, '0');
    // Too large for a float, however it is written: refused.
    const std::string refused[] = {
        "1e309",
        "1" + zeros309,
        "1" + zeros309 + "0e-1",
        "1" + zeros400 + "e-361",
        "0." + zeros400 + "1e440",
        "1e39",
        "-1e39",
        "+1e39",
        "1e+0000000039",
        "3.4028236e38",
        "-3.5e38",
        "1e99999999999999999999999",
        "340282356779733661637539395458142568448",
        "0x1p3",
        "inf",
        "-infinity",
        "nan",
        "1e",
        "e5",
        ".",
        "-",
        "1.2.3",
        "1e5e5",
        "--1",
        "+-1",
    };
    // "1", 400 zeros and e-361 is 1e39, and so is "0.", 400 zeros and 1e440: both are refused for
    // their value, not for their length. The 39-digit integer lies halfway between the largest
    // float and 2 to the power 128, and that tie rounds up, out of range.
    for (const std::string& token : refused) {
        SCOPED_TRACE(token.substr(0, 60));
        EXPECT_FALSE(ParseFileValue(token));
        // Puts the token second in the first site's line, to show that the file reader refuses
        // what the parser refuses and lays it to the right site.
        const auto read = Read("2\n2\n2\nS1 1 " + token + " 3 4\nS2 5 6 7 8\n");
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().Site, 1);
        // Token keeps the whole text, even where it is hundreds of characters long; only the
        // message shortens it.
        EXPECT_EQ(read.error().Token, token);
    }
    // Finite in single precision: read as the C library's correctly rounded
    // conversion reads it, tiny values rounding to zero or a subnormal with
    // their sign.
    const std::string read[] = {
        "3.4028234e38",
        "-3.4028235e38",
        "3.40282356e38",
        "1e-38",
        "1e-40",
        "1e-45",
        "7.1e-46",
        "7e-46",
        "1e-46",
        "-1e-60",
        "1e-99999999999999999999",
        "1e-1" + zeros400,
        "1" + zeros400 + "e-440",
        "0." + zeros400 + "1e400",
        "0e999999999999999999999",
        "-0",
        "+.5",
        "1.",
        "00012.5e-0001",
        // Their nearest double is the midpoint of two floats, which it is not.
        "1.00000005960464477539062500001",
        "1.00000005960464477539062499999",
        "-1.00000005960464477539062500001",
        "3.40282356779733661637539395458142568447e38",
        "1.40129846432481707092372958328991613128e-45",
        "7.00649232162408535461864791644958065641e-46",
        "7.00649232162408535461864791644958065640e-46",
    };
    // The smallest float is about 1.4e-45, so 7.1e-46 lies above its half and rounds up to it,
    // while 7e-46 rounds to zero. The last two tokens pin that border to the final digit. The
    // exponent of 1 and 400 zeros fits no integer type, so it must not be allowed to overflow.
    for (const std::string& token : read) {
        SCOPED_TRACE(token.substr(0, 60));
        const float expected = std::strtof(token.c_str(), nullptr);
        ASSERT_TRUE(std::isfinite(expected));
        const std::optional<float> value = ParseFileValue(token);
        ASSERT_TRUE(value);
        // Compares bytes, because == takes -0 and 0 as equal, and the sign of a value that rounds
        // to zero has to survive.
        EXPECT_EQ(std::memcmp(&*value, &expected, sizeof expected), 0)
            << *value << " instead of " << expected;
    }
}

TEST(ProjectFile, ValuesNearAMidpointOfTwoFloatsRoundAsTheCLibraryDoes)
{
    // The exact decimal of the midpoint between a float and the next, and the
    // same a hair above and below it: each must give the float strtof gives,
    // whose nearest double is the midpoint itself in all three cases.
    std::uint32_t bits = 12345;
    for (int n = 0; n < 20000; ++n) {
        bits = bits * 1664525u + 1013904223u;
        float low;
        std::memcpy(&low, &bits, sizeof low);
        // The next float upward. For a negative number that is the one nearer to zero, and past
        // the largest float it is infinity, which the test below skips.
        const float high = std::nextafter(low, std::numeric_limits<float>::infinity());
        if (!std::isfinite(low) || !std::isfinite(high))
            continue;
        // Halfway between neighbouring floats takes one binary digit more than a float has. A
        // double has plenty to spare, so nothing is rounded here.
        const double midpoint = (static_cast<double>(low) + high) / 2;
        char exact[1200];
        // 400 decimals are more than such a midpoint needs, so this is its exact value, filled up
        // with zeros.
        std::snprintf(exact, sizeof exact, "%.400e", midpoint);
        std::string text = exact;
        const std::size_t e = text.find('e');
        const std::string mantissa = text.substr(0, e);
        const std::string exponent = text.substr(e);
        // The bare text is a tie, which goes to the float with the even last bit. The extra 1
        // behind 400 decimals breaks the tie away from zero. A parser that went through a double
        // would see the same number twice and get some of them wrong.
        for (const std::string& token : {text, mantissa + "1" + exponent}) {
            const float expected = std::strtof(token.c_str(), nullptr);
            const std::optional<float> value = ParseFileValue(token);
            ASSERT_TRUE(value) << token;
            ASSERT_EQ(std::memcmp(&*value, &expected, sizeof expected), 0) << token;
        }
        // Just below: the mantissa's last nonzero digit one lower.
        std::string below = mantissa;
        // This may find the decimal point itself, when only zeros follow it as in 1.000, and there
        // is then no digit to lower. The next test leaves that case out.
        const std::size_t last = below.find_last_not_of('0');
        if (below[last] >= '1' && below[last] <= '9') {
            below[last] = static_cast<char>(below[last] - 1);
            below.append(20, '9');
            const std::string token = below + exponent;
            const float expected = std::strtof(token.c_str(), nullptr);
            const std::optional<float> value = ParseFileValue(token);
            ASSERT_TRUE(value) << token;
            ASSERT_EQ(std::memcmp(&*value, &expected, sizeof expected), 0) << token;
        }
    }
}

TEST(ProjectFile, ValuesAsTypedComeWithTheStoredOnes)
{
    // The double the token means, not the float it is stored as: what the
    // precision check measures the single-precision figures against.
    const std::pair<const char*, double> cases[] = {
        {"10.2", 10.2},
        {"123456789", 123456789.0},
        {"-0.000123456789", -0.000123456789},
        {"1e-50", 1e-50},
        {"1e-400", 0.0},
        {"3.4028234e38", 3.4028234e38},
    };
    for (const auto& [token, typed] : cases) {
        SCOPED_TRACE(token);
        // No case expects -1, so a parser that never filled in the double would be noticed.
        double read = -1;
        const std::optional<float> value = ParseFileValue(token, &read);
        ASSERT_TRUE(value);
        // 123456789 is stored as the float 123456792, yet the double must be the number typed.
        // 1e-50 is zero as a float but not as typed, whereas 1e-400 is too small even for a
        // double.
        EXPECT_EQ(read, typed);
        EXPECT_EQ(*value, std::strtof(token, nullptr));
    }
}

TEST(ProjectFile, AnyWhiteSpaceWithinALineSeparatesTokens)
{
    // The reading the variants are held against. Three samples by two analyses, so that swapping
    // the two counts would not go unnoticed.
    const auto plain = Read("2\n3\n2\nA 1 2 3 4 5 6 \nB 7 8 9 10 11 12 \n");
    ASSERT_TRUE(plain);
    // Lines may end in LF, CR LF or CR alone, and blank lines may stand anywhere. The header's
    // numbers may share a line, and the last site needs no line end.
    const char* variants[] = {
        "2\r\n3\r\n2\r\nA 1 2 3 4 5 6 \r\nB 7 8 9 10 11 12 \r\n",
        "2 3\n\n2\n\nA\t1\t2  3 4\v5\f6\n\n\nB 7 8 9 10 11 12",
        "  2\r3\r2\rA 1 2 3 4 5 6\r  \t B 7 8 9 10 11 12\r\n \t \n",
    };
    for (const char* text : variants) {
        SCOPED_TRACE(text);
        const auto read = Read(text);
        ASSERT_TRUE(read) << read.error().Message;
        EXPECT_EQ(read.value(), plain.value());
    }
    // Pins the plain reading itself, since the loop would also pass if every text were read
    // wrongly in the same way. 12 is the last value: site 1, sample 2, analysis 1.
    EXPECT_EQ(plain.value().SampleCount(), 3);
    EXPECT_EQ(plain.value().Value(1, 2, 1), 12.0f);
}

TEST(ProjectFile, SiteLinesThatDisagreeWithTheHeaderAreRefused)
{
    // Numeric references make a value too many or too few shift every later
    // token unnoticed when lines are not looked at.
    struct Case
    {
        const char* name;
        std::string text;
        const char* message;
        std::int64_t line;
    };
    // In the first row, plain token reading would take 14 as the second site's reference and 102
    // as its first value. Each token would parse and the counts would come out right, so only the
    // line ends reveal the mistake.
    const Case cases[] = {
        {"one value too many", "2\n2\n2\n101 10 11 12 13 14\n102 20 21 22\n",
         "survey.prj: line 4, site 1 (101): the line holds 5 values where the header declares 4 "
         "(2 samples of 2 analyses).",
         4},
        {"one value too few", "2\n2\n2\n101 10 11 12 13\n102 20 21 22\n",
         "survey.prj: line 5, site 2 (102): the line holds 3 values where the header declares 4 "
         "(2 samples of 2 analyses).",
         5},
        {"many too many", "2\n2\n2\nA 1 2 3 4 5 6 7 8 9\nB 5 6 7 8\n",
         "survey.prj: line 4, site 1 (A): the line holds 9 values where the header declares 4 "
         "(2 samples of 2 analyses).",
         4},
        {"a site broken over two lines", "2\n2\n2\nA 1 2\n3 4\nB 5 6 7 8\n",
         "survey.prj: line 4, site 1 (A): the line holds 2 values where the header declares 4 "
         "(2 samples of 2 analyses).",
         4},
        {"a reference alone", "2\n2\n2\nA\n1 2 3 4\nB 5 6 7 8\n",
         "survey.prj: line 4, site 1 (A): the line holds 0 values where the header declares 4 "
         "(2 samples of 2 analyses).",
         4},
        {"the file ends in the third site", "3\n2\n2\nA 1 2 3 4\nB 5 6 7 8\nC 9 10\n",
         "survey.prj: line 6, site 3 (C): the line holds 2 values where the header declares 4 "
         "(2 samples of 2 analyses).",
         6},
        {"a site more than declared", "2\n2\n2\nA 1 2 3 4\nB 5 6 7 8\nC 9 10 11 12\n",
         "survey.prj: line 6: the header declares 2 sites; line 6 holds a third.", 6},
        {"junk after the last site", "3\n2\n2\nA 1 2 3 4\nB 5 6 7 8\nC 1 1 1 1\n\n\nEND\n",
         "survey.prj: line 9: the header declares 3 sites; line 9 holds a fourth.", 9},
        {"the first site on the header's line", "2\n2\n2 A 1 2 3 4\nB 5 6 7 8\n",
         "survey.prj: line 3, site 1: expected the end of the line after the number of "
         "replicate analyses, found \"A\".",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = Read(c.text);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().Message, c.message);
        // The line is also carried as a number, so a caller need not pick it out of the message.
        EXPECT_EQ(read.error().Line, c.line);
    }
}

TEST(ProjectFile, TheSiteALineTooManyWouldBeIsNamed)
{
    // The ordinal is spelt out while short, and takes "an" where it is read
    // aloud with a vowel.
    const std::pair<int, const char*> cases[] = {
        {2, "a third"}, {7, "an eighth"}, {10, "an eleventh"}, {11, "a twelfth"},
        {12, "a 13th"}, {17, "an 18th"},  {20, "a 21st"},      {21, "a 22nd"},
        {22, "a 23rd"}, {110, "a 111th"}, {79, "an 80th"},     {10999, "an 11000th"},
    };
    for (const auto& [sites, ordinal] : cases) {
        SCOPED_TRACE(sites);
        std::string text = std::to_string(sites) + "\n2\n2\n";
        // Runs one past the count on purpose: with 10 sites declared, an eleventh line follows,
        // and the message must say "an eleventh".
        for (int i = 0; i <= sites; ++i)
            text += "S 1 2 3 4\n";
        const auto read = Read(text);
        ASSERT_FALSE(read);
        // The period belongs to the search, so that "a 21st" cannot pass with more text behind it.
        // 111 takes "th" although it ends in 1, and 11000 takes "an" because it is read as eleven
        // thousand.
        EXPECT_NE(read.error().Message.find(std::string("holds ") + ordinal + "."),
                  std::string::npos)
            << read.error().Message;
    }
}

TEST(ProjectFile, BadFilesNameLineSiteAndToken)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* message;
    };
    // Reading stops at the first fault, so the glued "4x" is reported although the second site is
    // missing as well. Header numbers are checked one by one as they come, and their product only
    // after the third: 32000 x 32000 x 2 = 2048000000 is over the limit although each number alone
    // is allowed.
    const Case cases[] = {
        {"empty file", "",
         "survey.prj: line 1: expected the number of sites (a whole number from 2 to 32000), "
         "found the end of the file."},
        {"header of 0", "0\n2\n2\n",
         "survey.prj: line 1: expected the number of sites (a whole number from 2 to 32000), "
         "found \"0\"."},
        {"header of 40000", "2\n40000\n2\n",
         "survey.prj: line 2: expected the number of replicate samples (a whole number from 2 "
         "to 32000), found \"40000\"."},
        {"fractional header", "2\n2\n2.5\n",
         "survey.prj: line 3: expected the number of replicate analyses (a whole number from 2 "
         "to 32000), found \"2.5\"."},
        {"design over the value limit", "32000\n32000\n2\n",
         "survey.prj: line 3: A design of 32000 x 32000 x 2 would hold 2048000000 values; TULVE "
         "holds at most 4000000."},
        {"word for a number", "2\n2\n2\nS1 1 2 3 4\nS2 5 six 7 8\n",
         "survey.prj: line 5, site 2 (S2): expected value 2 of 4 (sample 1, analysis 2), found "
         "\"six\" (a finite number in single precision is due)."},
        {"number glued to a word", "2\n2\n2\nS1 1 2 3 4x\n",
         "survey.prj: line 4, site 1 (S1): expected value 4 of 4 (sample 2, analysis 2), found "
         "\"4x\" (a finite number in single precision is due)."},
        {"not finite in single precision", "2\n2\n2\nS1 1 1e39 3 4\n",
         "survey.prj: line 4, site 1 (S1): expected value 2 of 4 (sample 1, analysis 2), found "
         "\"1e39\" (a finite number in single precision is due)."},
        {"not a number", "2\n2\n2\nS1 nan 2 3 4\n",
         "survey.prj: line 4, site 1 (S1): expected value 1 of 4 (sample 1, analysis 1), found "
         "\"nan\" (a finite number in single precision is due)."},
        {"missing site", "3\n2\n2\nA 1 2 3 4\nB 5 6 7 8\n",
         "survey.prj: line 5, site 3: expected the reference of site 3, found the end of the "
         "file."},
        {"binary junk",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "survey.prj: line 1: expected the number of sites (a whole number from 2 to 32000), "
         "found \"\\x7FELF\\x02\\x01\\x01\\x00\\x00\\x00\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = Read(c.text);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().Message, c.message);
    }
    // Breaks off inside the last site. The site is counted from 1 in the error, while the
    // dataset's own methods count from 0.
    const auto truncated = Read("3\n2\n2\nA 1 2 3 4\nB 5 6 7 8\nC 9 10\n");
    EXPECT_EQ(truncated.error().Site, 3);
}

TEST(ProjectFile, ReferencesAlwaysReadBackAsOneWord)
{
    struct Case
    {
        const char* held;
        const char* written;
    };
    // White space within a reference becomes one underscore however long it is, and at the ends it
    // is dropped. A byte order mark is dropped too. If nothing is left, "-" is written, because an
    // empty reference would make the first value pass for it.
    const Case cases[] = {{"S1", "S1"},
                          {"", "-"},
                          {" ", "-"},
                          {"North pit", "North_pit"},
                          {" a \t b  ", "a_b"},
                          {"x-1/2", "x-1/2"},
                          {"\xEF\xBB\xBFS1", "S1"},
                          {"\xEF\xBB\xBF", "-"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        EXPECT_EQ(SiteReferenceForFile(c.held), c.written);
        NestedDataset d = Design(2, 2, 2);
        d.SetSiteReference(0, c.held);
        // Markers in the first cell of both sites. A reference that came back as two words, or as
        // none, would move them or fail the count of values on the line.
        d.SetValue(0, 0, 0, 1.5f);
        d.SetValue(1, 0, 0, 2.5f);
        const auto back = Read(Written(d));
        ASSERT_TRUE(back) << back.error().Message;
        // What comes back is the written form, not the one held: a blank turned into an underscore
        // stays an underscore.
        EXPECT_EQ(back.value().SiteReference(0), c.written);
        EXPECT_EQ(back.value().Value(0, 0, 0), 1.5f) << "nothing after the reference shifted";
        EXPECT_EQ(back.value().Value(1, 0, 0), 2.5f);
    }
}

// A locale with a decimal comma and grouping, as a German desktop has.
struct CommaPunct : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with the value 3, not the digit, means groups of three. Under this locale
    // 1234.5 would print as 1.234,5.
    std::string do_grouping() const override { return "\3"; }
};

TEST(ProjectFile, IgnoresTheGlobalLocale)
{
    NestedDataset d = Design(2, 2, 2);
    d.SetValue(0, 0, 0, 1234.5f);
    // Written before the locale changes, so it is the text that the later output must match.
    const std::string expected = Written(d);
    // The new locale takes over the facet and deletes it with its last copy, so there is no delete
    // here.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    // A stream takes on the global locale when it is constructed. Both streams must therefore be
    // made after the change, or the test would prove nothing.
    std::ostringstream out;
    WriteProjectFile(out, d, {2, 2, 2});
    std::istringstream in(expected);
    const auto back = ReadProjectFile(in, "survey.prj");
    // Put back before the checks: a failed ASSERT leaves the test at once, and later tests would
    // run with a decimal comma.
    std::locale::global(previous);
    EXPECT_EQ(out.str(), expected);
    ASSERT_TRUE(back);
    EXPECT_EQ(back.value().Value(0, 0, 0), 1234.5f);
}

TEST(ProjectFile, UnreadablePathSaysWhy)
{
    const auto missing = ReadProjectFile(std::filesystem::path("/nonexistent/survey.prj"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().Message,
              "Cannot open /nonexistent/survey.prj: No such file or directory.");
    // A folder that is sure to exist. Its path differs between systems, so only a part of the
    // message is looked for.
    const auto folder = ReadProjectFile(std::filesystem::temp_directory_path());
    ASSERT_FALSE(folder);
    EXPECT_NE(folder.error().Message.find("it is a folder"), std::string::npos);
}

} // namespace
} // namespace tulve
