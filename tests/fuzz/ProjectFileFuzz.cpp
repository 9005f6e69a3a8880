// Fuzz target of the project file reader: any bytes give a dataset or one
// line of error naming the file, and whatever is read writes back and reads
// back as the same design, references in their written form.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzInvariant.h"
#include "files/ProjectFile.h"
#include "files/TokenFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const tulve::Expected<tulve::NestedDataset> read = tulve::ReadProjectFile(in, "fuzz.prj");
    if (!read) {
        const std::string& message = read.error().Message;
        TULVE_FUZZ_REQUIRE(message.find('\n') == std::string::npos);
        // Wide text is refused by its encoding, before any line is read.
        if (message == "fuzz.prj is UTF-16 text; save it as UTF-8 or plain text." ||
            message == "fuzz.prj is UTF-32 text; save it as UTF-8 or plain text.")
            return 0;
        TULVE_FUZZ_REQUIRE(message.rfind("fuzz.prj: line ", 0) == 0);
        TULVE_FUZZ_REQUIRE(read.error().Line >= 1);
        return 0;
    }
    const tulve::NestedDataset& d = read.value();
    std::ostringstream out;
    tulve::WriteProjectFile(out, d, {d.SiteCount(), d.SampleCount(), d.AnalysisCount()});
    std::istringstream again(out.str());
    const tulve::Expected<tulve::NestedDataset> back = tulve::ReadProjectFile(again, "again.prj");
    TULVE_FUZZ_REQUIRE(back);
    const tulve::NestedDataset& b = back.value();
    TULVE_FUZZ_REQUIRE(b.SiteCount() == d.SiteCount() && b.SampleCount() == d.SampleCount() &&
                       b.AnalysisCount() == d.AnalysisCount());
    for (int i = 0; i < d.SiteCount(); ++i) {
        TULVE_FUZZ_REQUIRE(b.SiteReference(i) == tulve::SiteReferenceForFile(d.SiteReference(i)));
        for (int j = 0; j < d.SampleCount(); ++j)
            for (int k = 0; k < d.AnalysisCount(); ++k)
                TULVE_FUZZ_REQUIRE(
                    b.Value(i, j, k) ==
                    *tulve::ParseFileValue(tulve::FormatFileValue(d.Value(i, j, k))));
    }
    return 0;
}
