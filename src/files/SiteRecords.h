#pragma once

#include "files/FileError.h"

#include <cstdint>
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
FileError MakeFileError(const std::string& name, std::int64_t line, int site,
                        const std::string& reference, const std::string& expected,
                        const std::optional<std::string>& token, const std::string& detail = {});

// The error of a read that stopped early: the stream's read error when there
// was one (what the tokens then showed is no fault of the file), else `error`.
FileError ReadStopped(const TokenReader& tokens, const std::string& name, FileError error);

// The detail of an error on a token that was cut at the reader's length limit.
std::string TooLongDetail();

} // namespace tulve
