/*
 * Reads and writes whole project files: three header counts, then the site records, which
 * ReadSiteRecords and WriteSiteRecords handle. The path overload opens the file and passes a
 * stream on, the stream overload wraps it in a TokenReader, and the token overload does the
 * reading. Errors pass through ReadStopped on the way out, so an encoding or stream failure takes
 * the place of the parse error it caused.
 */
#include "files/ProjectFile.h"

#include <fstream>
#include <istream>
#include <ostream>

#include "dataset/TypedValueSums.h"
#include "files/AtomicFileWrite.h"
#include "files/InputFile.h"
#include "files/PrintableText.h"
#include "files/SiteRecords.h"
#include "files/TokenFormat.h"
#include "files/TokenReader.h"

namespace tulve {

namespace {

Expected<NestedDataset> ReadProject(TokenReader& tokens, const std::string& name,
                                    TypedValueSums* typed)
{
    static const char* kWhat[] = {"the number of sites", "the number of replicate samples",
                                  "the number of replicate analyses"};
    const std::string range =
        "a whole number from 2 to " + std::to_string(NestedDataset::kMaxCount);
    int counts[3] = {};
    for (int level = 0; level < 3; ++level) {
        const std::optional<std::string> token = tokens.Next();
        // A token cut at the length limit is not parsed, since its remaining digits could pass for
        // a valid count.
        const std::optional<long long> value =
            token && !tokens.TooLong() ? ParseFileInteger(*token) : std::nullopt;
        // Site 0 and an empty reference keep the site part out of the message, as no site has been
        // reached yet.
        if (!value || *value < 2 || *value > NestedDataset::kMaxCount)
            return MakeFileError(name, tokens.Line(), 0, {},
                                 std::string(kWhat[level]) + " (" + range + ")", token,
                                 tokens.TooLong() ? TooLongDetail() : std::string());
        counts[level] = static_cast<int>(*value);
    }
    std::string why;
    // Counts that are each in range may still be refused together, so the shape is checked before
    // Resize uses it.
    if (!NestedDataset::ShapeAllowed(counts[0], counts[1], counts[2], &why)) {
        FileError error;
        error.File = name;
        error.Line = tokens.Line();
        error.Message =
            PrintableName(name) + ": line " + std::to_string(tokens.Line()) + ": " + why;
        return error;
    }

    NestedDataset dataset;
    dataset.Resize(counts[0], counts[1], counts[2]);
    // Replaced before any value is read; after a failed read it may hold only part of the values.
    if (typed)
        *typed = TypedValueSums(counts[0], counts[1], counts[2]);
    // tokens.Line() is still the line of the third count here, which the first site must not
    // share.
    if (auto error =
            ReadSiteRecords(tokens, dataset, name, SiteLayout::OnePerLine, tokens.Line(), typed))
        return *error;
    return dataset;
}

} // namespace

Expected<NestedDataset> ReadProjectFile(std::istream& in, const std::string& name,
                                        TypedValueSums* typed)
{
    TokenReader tokens(in);
    return ReadProjectFile(tokens, name, typed);
}

Expected<NestedDataset> ReadProjectFile(TokenReader& tokens, const std::string& name,
                                        TypedValueSums* typed)
{
    Expected<NestedDataset> read = ReadProject(tokens, name, typed);
    if (!read)
        return ReadStopped(tokens, name, read.error());
    return read;
}

Expected<NestedDataset> ReadProjectFile(const std::filesystem::path& path, TypedValueSums* typed)
{
    std::ifstream in;
    if (Expected<void> opened = OpenInputFile(path, in); !opened)
        return opened.error();
    return ReadProjectFile(in, path.string(), typed);
}

void WriteProjectFile(std::ostream& out, const NestedDataset& dataset,
                      const ProjectDimensions& dimensions)
{
    // Numbers go through std::to_string because a locale imbued in the stream could group digits,
    // turning 32000 into 32,000.
    out << std::to_string(dimensions.Sites) << '\n'
        << std::to_string(dimensions.Samples) << '\n'
        << std::to_string(dimensions.Analyses) << '\n';
    // The reader checks these lines against the header, so dimensions other than the dataset's
    // counts give a file that is refused or reads back in another shape.
    WriteSiteRecords(out, dataset);
}

Expected<void> WriteProjectFile(const std::filesystem::path& path, const NestedDataset& dataset,
                                const ProjectDimensions& dimensions)
{
    return WriteFileAtomically(
        path, [&](std::ostream& out) { WriteProjectFile(out, dataset, dimensions); });
}

} // namespace tulve
