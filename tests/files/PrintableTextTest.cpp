/*
 * Checks how arbitrary bytes are made fit to show on one line, by PrintableName for whole names
 * and by Printable for tokens, which also cuts after forty characters. Well-formed UTF-8 passes
 * unchanged; control characters and bytes that form no valid character come out as \x and two
 * upper-case hex digits.
 */
#include <gtest/gtest.h>

#include "files/PrintableText.h"

namespace tulve {
namespace {

TEST(PrintableText, NamesStayOneLineOfWellFormedText)
{
    struct Case
    {
        std::string name;
        std::string shown;
    };
    // Ill-formed sequences are escaped byte by byte: C0 AF is an overlong slash, ED A0 80 a
    // surrogate, and E6 B9 lacks its third byte. C2 9B is well formed but encodes a control
    // character, so it is escaped too.
    const Case cases[] = {
        {"survey.prj", "survey.prj"},
        {"\xC3\x84\xC3\xA4nekoski \xE6\xB9\x96.prj", "\xC3\x84\xC3\xA4nekoski \xE6\xB9\x96.prj"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"two\nlines.prj", "two\\x0Alines.prj"},
        {"tab\there\x7f", "tab\\x09here\\x7F"},
        {"latin1 \xE9t\xE9.prj", "latin1 \\xE9t\\xE9.prj"},
        {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
        {"beyond U+10FFFF \xF4\x90\x80\x80", "beyond U+10FFFF \\xF4\\x90\\x80\\x80"},
        {"cut short \xE6\xB9", "cut short \\xE6\\xB9"},
        {"C1 control \xC2\x9B", "C1 control \\xC2\\x9B"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(PrintableName(c.name), c.shown);
    }
}

TEST(PrintableText, TokensKeepTheirLettersAndAreShortenedByCharacters)
{
    struct Case
    {
        std::string token;
        std::string shown;
    };
    const std::string forty(40, 'x');
    const std::string ae = "\xC3\x85"; // Å
    std::string fortyAe;
    for (int i = 0; i < 40; ++i)
        fortyAe += ae;
    // In the last row the first tab is the fortieth character and is shown, while the second gives
    // way to "...". An escape thus counts as one character, although it takes four places.
    const Case cases[] = {
        {ae, ae},
        {"S\xC3\xB8r-2", "S\xC3\xB8r-2"},
        {"12,5\r", "12,5\\x0D"},
        {"\xE9t\xE9", "\\xE9t\\xE9"},
        {forty, forty},
        {forty + "y", forty + "..."},
        // Forty two-byte letters are forty characters, and the forty-first is
        // left out whole.
        {fortyAe, fortyAe},
        {fortyAe + ae, fortyAe + "..."},
        {std::string(39, 'x') + "\t\t", std::string(39, 'x') + "\\x09..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(Printable(c.token), c.shown);
    }
}

} // namespace
} // namespace tulve
