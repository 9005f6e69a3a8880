/*
 * Walks the text once from left to right and builds up one word at a time until an unquoted
 * separator or the end closes it. inWord records that a word has begun, since an empty quoted word
 * leaves nothing in `word` to show it. An open quote or a trailing backslash ends the walk with no
 * result, not even the words already found.
 */
#include "launcher/ParameterWords.h"

namespace tulve {

namespace {

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

std::optional<std::vector<std::string>> SplitParameterWords(std::string_view parameters)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    std::size_t i = 0;
    const std::size_t n = parameters.size();
    while (i < n) {
        const char c = parameters[i];
        if (IsSeparator(c)) {
            if (inWord)
                words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is emptied before reuse.
            word.clear();
            inWord = false;
            ++i;
            continue;
        }
        inWord = true;
        if (c == '\'') {
            const std::size_t end = parameters.find('\'', i + 1);
            if (end == std::string_view::npos)
                return std::nullopt;
            // For 'a b' with i at 0, end is 4: three characters are copied and i moves on to 5.
            word.append(parameters.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '"') {
            ++i;
            for (;;) {
                if (i >= n)
                    return std::nullopt;
                const char q = parameters[i];
                if (q == '"') {
                    ++i;
                    break;
                }
                if (q == '\\' && i + 1 < n &&
                    (parameters[i + 1] == '"' || parameters[i + 1] == '\\')) {
                    word.push_back(parameters[i + 1]);
                    i += 2;
                    continue;
                }
                word.push_back(q);
                ++i;
            }
        } else if (c == '\\') {
            if (i + 1 >= n)
                return std::nullopt;
            word.push_back(parameters[i + 1]);
            i += 2;
        } else {
            word.push_back(c);
            ++i;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

} // namespace tulve
