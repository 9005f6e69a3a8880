#pragma once

#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <string>

namespace tulve {

struct AnalysisResults;

// The fixed-layout 27-line results report. OpenReport writes lines 1 to 5,
// WriteReportTables lines 6 to 27, each line followed by "\n" and flushed.
//
// The report never shows a message itself: a file that cannot be opened makes
// OpenReport return false with the system's reason, and every later write of
// that run has no effect, as the design asks.
class ResultsReport
{
public:
    // Creates or empties the file and writes the heading.
    bool OpenReport(const std::filesystem::path& path, std::string* reason = nullptr);
    // Writes to a stream that the caller owns and keeps alive until CloseReport.
    void OpenReport(std::ostream& out);
    void WriteReportTables(const AnalysisResults& results);
    // Closing a closed report has no effect.
    void CloseReport();

    bool IsOpen() const noexcept { return m_out != nullptr; }
    // Whether a write of the current or last run failed after opening.
    bool WriteFailed() const noexcept { return m_writeFailed; }

    static std::string Heading();
    static std::string Tables(const AnalysisResults& results);
    static std::string Text(const AnalysisResults& results) { return Heading() + Tables(results); }

private:
    void Write(const std::string& lines);

    std::ofstream m_file;
    std::ostream* m_out = nullptr;
    bool m_writeFailed = false;
};

} // namespace tulve
