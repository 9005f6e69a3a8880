/*
 * Reads and writes bare site records: the path overloads open or replace a file and hand its
 * stream to the stream overloads, so both forms treat the data alike.
 */
#include "files/ExchangeText.h"

#include <fstream>

#include "files/AtomicFileWrite.h"
#include "files/InputFile.h"
#include "files/SiteRecords.h"
#include "files/TokenReader.h"

namespace tulve {

Expected<NestedDataset> ReadImportFile(std::istream& in, const std::string& name, int sites,
                                       int samples, int analyses)
{
    NestedDataset dataset;
    // Must come before reading, as the counts reach ReadSiteRecords only through the dataset's
    // shape.
    dataset.Resize(sites, samples, analyses);
    TokenReader tokens(in);
    if (auto error = ReadSiteRecords(tokens, dataset, name, SiteLayout::AnyWhiteSpace))
        return ReadStopped(tokens, name, *error);
    return dataset;
}

Expected<NestedDataset> ReadImportFile(const std::filesystem::path& path, int sites, int samples,
                                       int analyses)
{
    std::ifstream in;
    if (Expected<void> opened = OpenInputFile(path, in); !opened)
        return opened.error();
    return ReadImportFile(in, path.string(), sites, samples, analyses);
}

void WriteExportFile(std::ostream& out, const NestedDataset& dataset)
{
    WriteSiteRecords(out, dataset);
}

Expected<void> WriteExportFile(const std::filesystem::path& path, const NestedDataset& dataset)
{
    // Capturing by reference is enough, because the function runs before WriteFileAtomically
    // returns. A failed export leaves the previous file as it was.
    return WriteFileAtomically(path, [&](std::ostream& out) { WriteExportFile(out, dataset); });
}

} // namespace tulve
