/*
 * Writes and reads the site lines of a dataset and words the errors that reading them can give.
 * The reader takes its counts from the dataset, which must already have its final shape, and fills
 * it token by token, stopping at the first error. In the one-per-line layout it also compares line
 * numbers and reads one token past each site, which tells a line with too many values from the
 * start of the next site. ReadStopped is for callers to apply afterwards, when the cause may lie
 * in the stream or the encoding.
 */
#include "files/SiteRecords.h"

#include <ostream>

#include "dataset/NestedDataset.h"
#include "dataset/TypedValueSums.h"
#include "files/PrintableText.h"
#include "files/TokenFormat.h"
#include "files/TokenReader.h"

namespace tulve {

void WriteSiteRecords(std::ostream& out, const NestedDataset& dataset)
{
    // One buffer serves all sites, and each line reaches the stream in a single write.
    std::string line;
    for (int i = 0; i < dataset.SiteCount(); ++i) {
        line = SiteReferenceForFile(dataset.SiteReference(i));
        line += ' ';
        for (int j = 0; j < dataset.SampleCount(); ++j) {
            for (int k = 0; k < dataset.AnalysisCount(); ++k) {
                line += FormatFileValue(dataset.Value(i, j, k));
                line += ' ';
            }
        }
        line += '\n';
        out << line;
    }
}

FileError MakeFileError(const std::string& name, std::int64_t line, int site,
                        const std::string& reference, const std::string& expected,
                        const std::optional<std::string>& token, const std::string& detail)
{
    FileError error;
    error.File = name;
    error.Line = line;
    error.Site = site;
    error.Token = token.value_or(std::string());
    std::string where = PrintableName(name) + ": line " + std::to_string(line);
    if (site > 0) {
        where += ", site " + std::to_string(site);
        if (!reference.empty())
            where += " (" + Printable(reference) + ")";
    }
    const std::string found =
        token ? "found \"" + Printable(*token) + "\"" : std::string("found the end of the file");
    error.Message = where + ": expected " + expected + ", " + found;
    if (!detail.empty())
        error.Message += " (" + detail + ")";
    error.Message += ".";
    return error;
}

std::string TooLongDetail()
{
    return "a word of more than " + std::to_string(TokenReader::kMaxTokenLength) +
           " characters; reading stopped there";
}

// The encoding is tested first, then the stream's error; only when both are empty does the
// caller's error stand.
FileError ReadStopped(const TokenReader& tokens, const std::string& name, FileError error)
{
    if (!tokens.WideEncoding().empty()) {
        FileError wide;
        wide.File = name;
        wide.Message = PrintableName(name) + " is " + tokens.WideEncoding() +
                       " text; save it as UTF-8 or plain text.";
        return wide;
    }
    if (tokens.ReadError().empty())
        return error;
    FileError failure;
    failure.File = name;
    failure.Line = tokens.Line();
    failure.Message = "Cannot read " + PrintableName(name) + ": " + tokens.ReadError() + ".";
    return failure;
}

namespace {

// "a third", "a 41st", "an 18th": the site a line too many would be.
std::string WithOrdinal(long long n)
{
    // The empty entry at 0 lets n itself be the index.
    static const char* kWords[] = {"",      "first",    "second",  "third",  "fourth",
                                   "fifth", "sixth",    "seventh", "eighth", "ninth",
                                   "tenth", "eleventh", "twelfth"};
    if (n > 0 && n <= 12)
        return std::string(n == 8 || n == 11 ? "an " : "a ") + kWords[n];
    const std::string digits = std::to_string(n);
    const char* suffix = "th";
    // 11, 12 and 13 keep "th" in every hundred: 111 gives 111th, but 121 gives 121st.
    if (n % 100 < 11 || n % 100 > 13) {
        if (n % 10 == 1)
            suffix = "st";
        else if (n % 10 == 2)
            suffix = "nd";
        else if (n % 10 == 3)
            suffix = "rd";
    }
    // Read aloud, an eight, an eleven or an eighteen in front takes "an".
    const bool vowel =
        digits[0] == '8' ||
        (digits.size() % 3 == 2 && (digits.rfind("11", 0) == 0 || digits.rfind("18", 0) == 0));
    // A length of 2, 5 or 8 digits means the leading pair is spoken as one number: "an 11th" and
    // "an 18000th", but "a 110th" and "a 1100th".
    return std::string(vowel ? "an " : "a ") + digits + suffix;
}

// The ordinal counts from 1 with analysis fastest. With 2 analyses and 6 values per site, ordinal
// 5 is sample 4 / 2 + 1 = 3, analysis 4 % 2 + 1 = 1.
std::string ValueExpected(int ordinal, int perSite, int analyses)
{
    const int sample = (ordinal - 1) / analyses + 1;
    const int analysis = (ordinal - 1) % analyses + 1;
    return "value " + std::to_string(ordinal) + " of " + std::to_string(perSite) + " (sample " +
           std::to_string(sample) + ", analysis " + std::to_string(analysis) + ")";
}

FileError WrongValueCount(const std::string& name, std::int64_t line, int site,
                          const std::string& reference, long long found, int samples, int analyses)
{
    FileError error;
    error.File = name;
    error.Line = line;
    error.Site = site;
    error.Message = PrintableName(name) + ": line " + std::to_string(line) + ", site " +
                    std::to_string(site) + " (" + Printable(reference) + "): the line holds " +
                    std::to_string(found) + (found == 1 ? " value" : " values") +
                    " where the header declares " + std::to_string(samples * analyses) + " (" +
                    std::to_string(samples) + " samples of " + std::to_string(analyses) +
                    " analyses).";
    return error;
}

} // namespace

// Values go straight into the dataset, so after an error it holds the sites read so far and the
// caller has to discard it, as ReadProject does by returning the error instead.
std::optional<FileError> ReadSiteRecords(TokenReader& tokens, NestedDataset& dataset,
                                         const std::string& name, SiteLayout layout,
                                         std::int64_t headerLine, TypedValueSums* typed)
{
    const bool onePerLine = layout == SiteLayout::OnePerLine;
    const int samples = dataset.SampleCount();
    const int analyses = dataset.AnalysisCount();
    const int perSite = samples * analyses;
    std::int64_t previousLine = headerLine;
    // The token read after a site's last value, in OnePerLine: the next
    // site's reference or the end.
    bool havePending = false;
    // Used up at the top of the next round before NextView is called again, so tokens.Line() and
    // tokens.TooLong() still describe it there.
    std::optional<std::string_view> pending;
    std::string reference;
    for (int i = 0; i < dataset.SiteCount(); ++i) {
        const int site = i + 1;
        std::optional<std::string_view> token = havePending ? pending : tokens.NextView();
        havePending = false;
        if (!token || tokens.TooLong()) {
            std::optional<std::string> found;
            if (token)
                found = std::string(*token);
            return MakeFileError(name, tokens.Line(), site, {},
                                 "the reference of site " + std::to_string(site), found,
                                 token ? TooLongDetail() : std::string());
        }
        // Only the first site can fail here: for later ones a token on the previous site's line
        // has already been reported as a surplus value.
        if (onePerLine && tokens.Line() == previousLine)
            return MakeFileError(name, tokens.Line(), site, {},
                                 "the end of the line after the number of replicate analyses",
                                 std::string(*token));
        // Fixed at the reference; each value of this site must report the same line.
        const std::int64_t line = tokens.Line();
        // Copied because the view is replaced by the values that follow, while the error messages
        // still need the reference.
        reference.assign(*token);
        dataset.SetSiteReference(i, reference);
        for (int v = 0, j = 0, k = 0; v < perSite; ++v) {
            token = tokens.NextView();
            // v is the number of values already read, so a line that ends after 4 of 6 reports 4.
            // A stream error skips this check, so that a line is not blamed for values that could
            // not be read.
            if (onePerLine && (!token || tokens.Line() != line) && tokens.ReadError().empty())
                return WrongValueCount(name, line, site, reference, v, samples, analyses);
            if (!token || tokens.TooLong()) {
                std::optional<std::string> found;
                if (token)
                    found = std::string(*token);
                return MakeFileError(name, tokens.Line(), site, reference,
                                     ValueExpected(v + 1, perSite, analyses), found,
                                     token ? TooLongDetail() : std::string());
            }
            // The dataset keeps the float, while typed sums the double, so rounding to single
            // precision does not enter its sums.
            double exact = 0.0;
            const std::optional<float> value = ParseFileValue(*token, &exact);
            if (!value)
                return MakeFileError(name, tokens.Line(), site, reference,
                                     ValueExpected(v + 1, perSite, analyses), std::string(*token),
                                     "a finite number in single precision is due");
            dataset.SetValue(i, j, k, *value);
            // Steps j and k along with v, analysis fastest: with 3 analyses, v = 4 is stored at j
            // = 1, k = 1.
            if (++k == analyses) {
                k = 0;
                ++j;
            }
            if (typed)
                typed->Add(exact);
        }
        if (onePerLine) {
            // Read even after the last site, where it shows whether anything follows the declared
            // records.
            pending = tokens.NextView();
            havePending = true;
            if (pending && tokens.Line() == line) {
                // Starts with the surplus token already read, then counts the rest of the line so
                // that the message gives its full number of values.
                long long found = perSite + 1;
                while (tokens.NextView() && tokens.Line() == line)
                    ++found;
                return WrongValueCount(name, line, site, reference, found, samples, analyses);
            }
        }
        previousLine = line;
    }
    // In the other layout nothing is read past the last value, so the tokens after it are left to
    // the caller.
    if (onePerLine) {
        const std::optional<std::string_view> after = havePending ? pending : tokens.NextView();
        // What follows the last site could not be read: whether it is white
        // space is unknown, and the file is not read whole.
        if (!after && !tokens.ReadError().empty())
            return MakeFileError(name, tokens.Line(), 0, {}, "the end of the file", std::nullopt);
        // With 40 declared sites the message says that the line holds a 41st.
        if (after) {
            FileError error;
            error.File = name;
            error.Line = tokens.Line();
            error.Token = std::string(*after);
            const long long sites = dataset.SiteCount();
            error.Message = PrintableName(name) + ": line " + std::to_string(tokens.Line()) +
                            ": the header declares " + std::to_string(sites) + " sites; line " +
                            std::to_string(tokens.Line()) + " holds " + WithOrdinal(sites + 1) +
                            ".";
            return error;
        }
    }
    return std::nullopt;
}

} // namespace tulve
