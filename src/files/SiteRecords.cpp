#include "files/SiteRecords.h"

#include "dataset/NestedDataset.h"
#include "files/PrintableText.h"
#include "files/TokenFormat.h"
#include "files/TokenReader.h"

#include <ostream>

namespace tulve {

void WriteSiteRecords(std::ostream& out, const NestedDataset& dataset)
{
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

FileError ReadStopped(const TokenReader& tokens, const std::string& name, FileError error)
{
    if (tokens.ReadError().empty())
        return error;
    FileError failure;
    failure.File = name;
    failure.Line = tokens.Line();
    failure.Message = "Cannot read " + PrintableName(name) + ": " + tokens.ReadError() + ".";
    return failure;
}

std::optional<FileError> ReadSiteRecords(TokenReader& tokens, NestedDataset& dataset,
                                         const std::string& name)
{
    const int samples = dataset.SampleCount();
    const int analyses = dataset.AnalysisCount();
    const int perSite = samples * analyses;
    for (int i = 0; i < dataset.SiteCount(); ++i) {
        const int site = i + 1;
        const std::optional<std::string> reference = tokens.Next();
        if (!reference)
            return MakeFileError(name, tokens.Line(), site, {},
                                 "the reference of site " + std::to_string(site), reference);
        if (tokens.TooLong())
            return MakeFileError(name, tokens.Line(), site, {},
                                 "the reference of site " + std::to_string(site), reference,
                                 TooLongDetail());
        dataset.SetSiteReference(i, *reference);
        for (int j = 0; j < samples; ++j) {
            for (int k = 0; k < analyses; ++k) {
                const std::optional<std::string> token = tokens.Next();
                const int ordinal = j * analyses + k + 1;
                const std::string expected = "value " + std::to_string(ordinal) + " of " +
                                             std::to_string(perSite) + " (sample " +
                                             std::to_string(j + 1) + ", analysis " +
                                             std::to_string(k + 1) + ")";
                if (!token)
                    return MakeFileError(name, tokens.Line(), site, *reference, expected, token);
                if (tokens.TooLong())
                    return MakeFileError(name, tokens.Line(), site, *reference, expected, token,
                                         TooLongDetail());
                const std::optional<float> value = ParseFileValue(*token);
                if (!value)
                    return MakeFileError(name, tokens.Line(), site, *reference, expected, token,
                                         "a finite number in single precision is due");
                dataset.SetValue(i, j, k, *value);
            }
        }
    }
    return std::nullopt;
}

} // namespace tulve
