#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "files/FileError.h"

namespace tulve {

class NestedDataset;
class TokenReader;
class TypedValueSums;

// How site records stand in a text. A project file has one site per line, as
// TULVE has always written it: a line with another number of values than its
// header declares, or anything after the last declared site, is a file read
// wrongly and refused. An exchange text carries no header to check against and
// keeps reading tokens across lines.
enum class SiteLayout
{
    OnePerLine,
    AnyWhiteSpace,
};

// The site lines shared by project files and exchange texts: the reference, a
// blank, then every value followed by a blank, analysis fastest.
void WriteSiteRecords(std::ostream& out, const NestedDataset& dataset);

// Reads one record per site of `dataset`'s shape into it; on the first token
// that is missing or is not what is due, stops and describes it. With
// OnePerLine, `headerLine` is the line of the header's last token, which no
// site may share. `typed`, when given, receives every value as typed, in
// dataset order.
std::optional<FileError> ReadSiteRecords(TokenReader& tokens, NestedDataset& dataset,
                                         const std::string& name, SiteLayout layout,
                                         std::int64_t headerLine = 0,
                                         TypedValueSums* typed = nullptr);

// A FileError whose message reads "NAME: line L[, site I (REF)]: WHAT, found TOKEN."
FileError MakeFileError(const std::string& name, std::int64_t line, int site,
                        const std::string& reference, const std::string& expected,
                        const std::optional<std::string>& token, const std::string& detail = {});

// The error of a read that stopped early: the stream's read error when there
// was one (what the tokens then showed is no fault of the file), the encoding
// of a UTF-16 or UTF-32 text, else `error`.
FileError ReadStopped(const TokenReader& tokens, const std::string& name, FileError error);

// The detail of an error on a token that was cut at the reader's length limit.
std::string TooLongDetail();

} // namespace tulve
