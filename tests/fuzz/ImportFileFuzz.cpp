// Fuzz target of the import reader: the first three bytes choose the design's
// shape, the rest is the exchange text. Any bytes give a dataset of exactly
// that shape or one line of error naming the file; what is read exports and
// imports back to the same references, in their written form.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzInvariant.h"
#include "files/ExchangeText.h"
#include "files/TokenFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const int sites = 2 + data[0] % 6;
    const int samples = 2 + data[1] % 3;
    const int analyses = 2 + data[2] % 3;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 3, size - 3));
    const tulve::Expected<tulve::NestedDataset> read =
        tulve::ReadImportFile(in, "fuzz.txt", sites, samples, analyses);
    if (!read) {
        const std::string& message = read.error().Message;
        TULVE_FUZZ_REQUIRE(message.find('\n') == std::string::npos);
        // Wide text is refused by its encoding, before any line is read.
        if (message == "fuzz.txt is UTF-16 text; save it as UTF-8 or plain text." ||
            message == "fuzz.txt is UTF-32 text; save it as UTF-8 or plain text.")
            return 0;
        TULVE_FUZZ_REQUIRE(message.rfind("fuzz.txt: line ", 0) == 0);
        TULVE_FUZZ_REQUIRE(read.error().Site >= 1 && read.error().Site <= sites);
        return 0;
    }
    const tulve::NestedDataset& d = read.value();
    TULVE_FUZZ_REQUIRE(d.SiteCount() == sites && d.SampleCount() == samples &&
                       d.AnalysisCount() == analyses);
    std::ostringstream out;
    tulve::WriteExportFile(out, d);
    std::istringstream again(out.str());
    const tulve::Expected<tulve::NestedDataset> back =
        tulve::ReadImportFile(again, "again.txt", sites, samples, analyses);
    TULVE_FUZZ_REQUIRE(back);
    for (int i = 0; i < sites; ++i)
        TULVE_FUZZ_REQUIRE(back.value().SiteReference(i) ==
                           tulve::SiteReferenceForFile(d.SiteReference(i)));
    return 0;
}
