#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

namespace tulve {

struct AnalysisResults;
class DescriptorOutputBuffer;

// The fixed-layout 27-line results report. OpenReport writes lines 1 to 5,
// WriteReportTables lines 6 to 27, each line followed by "\n" and flushed.
//
// The report never shows a message itself: a file that cannot be opened makes
// OpenReport return false with the system's reason, and every later write of
// that run has no effect, as the design asks.
//
// A symbolic link at the report's path is followed to the file it names; a
// folder, device, named pipe or socket there is not opened at all (a pipe
// without a reader would hang the run), so it counts as a report that cannot
// be opened. The file is written in place, line by line, as the design has it.
class ResultsReport
{
public:
    ResultsReport();
    ~ResultsReport();
    ResultsReport(const ResultsReport&) = delete;
    ResultsReport& operator=(const ResultsReport&) = delete;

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

    std::unique_ptr<DescriptorOutputBuffer> m_buffer;
    std::unique_ptr<std::ostream> m_file; // over m_buffer
    std::ostream* m_out = nullptr;
    bool m_writeFailed = false;
};

} // namespace tulve
