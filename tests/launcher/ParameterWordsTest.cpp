/*
 * Checks how SplitParameterWords cuts a parameter text into words by shell-like quoting while
 * leaving variables, wildcards and operators as they are. One test compares a table of texts with
 * the words expected; the other gives texts that stop in the middle of a quote or escape, for
 * which no value may come back.
 */
#include <gtest/gtest.h>

#include "launcher/ParameterWords.h"

namespace tulve {
namespace {

using Words = std::vector<std::string>;

TEST(ParameterWords, SplitsByQuotingRulesAndExpandsNothing)
{
    const struct
    {
        const char* Text;
        Words Expected;
    } cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"TulveHelp.pdf", {"TulveHelp.pdf"}},
        {"  a  b\tc\n", {"a", "b", "c"}},
        // Shell syntax is plain text.
        {"; touch pwned", {";", "touch", "pwned"}},
        {"a;b|c&&d>e", {"a;b|c&&d>e"}},
        {"$(rm -rf ~) `id` $HOME *.pdf ~", {"$(rm", "-rf", "~)", "`id`", "$HOME", "*.pdf", "~"}},
        // Quotes keep blanks; single quotes keep backslashes.
        {"'my guide.pdf' \"two words\"", {"my guide.pdf", "two words"}},
        {R"('a\"b' "a\"b" "c\\d" "e\f")", {R"(a\"b)", R"(a"b)", R"(c\d)", R"(e\f)"}},
        {R"(one\ word \'x)", {"one word", "'x"}},
        {"pre'fix'\"ed\" '' \"\"", {"prefixed", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::optional<Words> words = SplitParameterWords(c.Text);
        // An empty text gives a list without words, which is still a value; only a refused text
        // has none.
        ASSERT_TRUE(words.has_value());
        EXPECT_EQ(*words, c.Expected);
    }
}

TEST(ParameterWords, RefusesATextEndingInsideAQuoteOrAfterABackslash)
{
    // In the third text the last quote is escaped, so the quoted part is still open at the end.
    for (const char* text : {"'open", "\"open", R"("ends with \")", "trailing\\"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(SplitParameterWords(text).has_value());
    }
}

} // namespace
} // namespace tulve
