// Numbers typed under a desktop locale, read without Qt.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "files/LocaleDecimal.h"

namespace tulve {
namespace {

// Left at the defaults, which by the rows below are a decimal point, "-", "+" and an exponent that
// may be typed as e or E.
const DecimalSymbols kEnglish;
// In order: decimal separator, minus, plus and exponential.
const DecimalSymbols kGerman{u",", u"-", u"+", u"E"};
// Swedish: a comma, the minus sign U+2212 and the exponential "×10^".
const DecimalSymbols kSwedish{u",", u"\u2212", u"+", u"\u00D710^"};

TEST(LocaleDecimal, ReadsTheLocalesSpellingAndRefusesAnyOther)
{
    struct Case
    {
        const char* name;
        std::u16string text;
        const DecimalSymbols* symbols;
        // Empty where the text must be refused.
        std::optional<double> value;
    };
    // Group separators are refused, not skipped: if they were, "1.5" typed under German symbols
    // would become 15. The seventy digits are 1, 68 zeros and 1; the last is far too small for a
    // double to hold, so 1.0 is exact, and the length alone is no reason to refuse. 1e-300 fits a
    // double, 1e400 does not.
    const Case cases[] = {
        {"plain", u"10.2", &kEnglish, 10.2},
        {"blanks around", u" \t-10.25\u00A0 ", &kEnglish, -10.25},
        {"exponent", u"1.5E-3", &kEnglish, 1.5e-3},
        {"point first", u".5", &kEnglish, 0.5},
        {"point last", u"5.", &kEnglish, 5.0},
        {"plus sign", u"+7", &kEnglish, 7.0},
        {"comma decimal", u"10,2", &kGerman, 10.2},
        {"the locale's minus", u"\u22121,5", &kSwedish, -1.5},
        {"the locale's exponential", u"2,5\u00D710^3", &kSwedish, 2500.0},
        {"an ASCII e beside it", u"2,5e3", &kSwedish, 2500.0},
        {"U+2212 where the locale writes a hyphen", u"\u22121,5", &kGerman, -1.5},
        {"lower-case exponential", u"1,5e3", &kGerman, 1500.0},
        {"seventy digits", u"1." + std::u16string(68, u'0') + u"1", &kEnglish, 1.0},
        {"tiny", u"1e-300", &kEnglish, 1e-300},
        // Refused.
        {"group separator", u"1,500.5", &kEnglish, std::nullopt},
        {"another locale's separator", u"1.5", &kGerman, std::nullopt},
        {"narrow no-break space as group", u"1\u202F500", &kGerman, std::nullopt},
        {"two separators", u"1.2.3", &kEnglish, std::nullopt},
        {"empty", u"", &kEnglish, std::nullopt},
        {"blank", u"  ", &kEnglish, std::nullopt},
        {"sign alone", u"-", &kEnglish, std::nullopt},
        {"separator alone", u".", &kEnglish, std::nullopt},
        {"exponent without digits", u"1e", &kEnglish, std::nullopt},
        {"exponent alone", u"e5", &kEnglish, std::nullopt},
        {"two signs", u"--1", &kEnglish, std::nullopt},
        {"unit after it", u"12 mg", &kEnglish, std::nullopt},
        {"detection limit", u"<0.5", &kEnglish, std::nullopt},
        {"nan", u"nan", &kEnglish, std::nullopt},
        {"inf", u"inf", &kEnglish, std::nullopt},
        {"hexadecimal", u"0x10", &kEnglish, std::nullopt},
        {"beyond double", u"1e400", &kEnglish, std::nullopt},
        {"long text with junk at its end", std::u16string(70, u'1') + u"x", &kEnglish,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares the optionals whole: an empty one equals only an empty one, and two numbers
        // must be equal to the last bit, with no tolerance. A parser that is off by one rounding
        // step fails here.
        EXPECT_EQ(ParseLocaleDecimal(c.text, *c.symbols), c.value);
    }
}

} // namespace
} // namespace tulve
