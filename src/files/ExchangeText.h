#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "dataset/NestedDataset.h"
#include "files/Expected.h"

namespace tulve {

// Exchange text: the site lines of a project file without its header. An import
// reads exactly `sites` site records of samples x analyses values into a fresh
// dataset of that shape, all or nothing, with the same token rules and error
// reports as ReadProjectFile, except that line ends carry no meaning and tokens
// after the last expected one are ignored.
Expected<NestedDataset> ReadImportFile(std::istream& in, const std::string& name, int sites,
                                       int samples, int analyses);
Expected<NestedDataset> ReadImportFile(const std::filesystem::path& path, int sites, int samples,
                                       int analyses);

void WriteExportFile(std::ostream& out, const NestedDataset& dataset);
Expected<void> WriteExportFile(const std::filesystem::path& path, const NestedDataset& dataset);

} // namespace tulve
