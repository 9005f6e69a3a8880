#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "dataset/NestedDataset.h"
#include "files/Expected.h"

namespace tulve {

class TokenReader;
class TypedValueSums;

// The three header integers of a project file: the dimension spinners'
// positions, sites first.
struct ProjectDimensions
{
    int Sites = 2;
    int Samples = 2;
    int Analyses = 2;

    bool operator==(const ProjectDimensions&) const = default;
};

// Project files: three header lines (sites, samples, analyses), then one line per
// site with its reference and its values, analysis fastest, each token followed
// by one blank. Always in the classic C locale, whatever the global locale.
//
// Reading is all or nothing: a fresh dataset is returned only when every
// expected token was read; otherwise the error names the line, the site and
// what was expected. Header values must lie in 2..32000 and may stand on lines
// as they like; then each site stands on a line of its own, its reference
// first and exactly samples x analyses values after it, and nothing but white
// space follows the last site. "\r\n" reads as "\n". UTF-16 and UTF-32 texts
// are refused by their encoding's name.
//
// `typed`, when given, receives the values as typed (TypedValueSums), complete
// when the read succeeds.
Expected<NestedDataset> ReadProjectFile(std::istream& in, const std::string& name,
                                        TypedValueSums* typed = nullptr);
// From tokens already set up (a reader that starts at a given line, say).
Expected<NestedDataset> ReadProjectFile(TokenReader& tokens, const std::string& name,
                                        TypedValueSums* typed = nullptr);
Expected<NestedDataset> ReadProjectFile(const std::filesystem::path& path,
                                        TypedValueSums* typed = nullptr);

// Writes the header from `dimensions` and the site lines from the dataset's own
// counts. References that would not read back as one word are written so that
// they do (SiteReferenceForFile).
void WriteProjectFile(std::ostream& out, const NestedDataset& dataset,
                      const ProjectDimensions& dimensions);
// Through a temporary file and a rename: a failed save leaves an old file intact.
Expected<void> WriteProjectFile(const std::filesystem::path& path, const NestedDataset& dataset,
                                const ProjectDimensions& dimensions);

} // namespace tulve
