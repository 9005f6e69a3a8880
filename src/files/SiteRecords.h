#pragma once

#include "files/FileError.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace tulve {

class NestedDataset;
class TokenReader;

// The site lines shared by project files and exchange texts: the reference, a
// blank, then every value followed by a blank, analysis fastest.
void WriteSiteRecords(std::ostream& out, const NestedDataset& dataset);

// Reads one record per site of `dataset`'s shape into it; on the first token
// that is missing or is not what is due, stops and describes it.
std::optional<FileError> ReadSiteRecords(TokenReader& tokens, NestedDataset& dataset,
                                         const std::string& name);

// A FileError whose message reads "NAME: line L[, site I (REF)]: WHAT, found TOKEN."
FileError MakeFileError(const std::string& name, int line, int site, const std::string& reference,
                        const std::string& expected, const std::optional<std::string>& token,
                        const std::string& detail = {});

} // namespace tulve
