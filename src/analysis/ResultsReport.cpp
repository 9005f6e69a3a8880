/*
 * Lays out the results report as fixed-width text and writes it to a file or to a stream the
 * caller owns. Both ways of opening end by setting m_out and writing the heading; the tables
 * follow once the figures are there. A null m_out means closed and turns writing and closing into
 * no-ops. A failure after opening is kept in m_writeFailed, which outlives closing and is cleared
 * by the next opening.
 */
#include "analysis/ResultsReport.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "analysis/AnalysisResults.h"
#include "analysis/LevelIndexes.h"
#include "files/DescriptorOutputBuffer.h"
#include "files/PlatformFiles.h"
#include "files/WriteTarget.h"

namespace tulve {

using namespace level_indexes;

namespace {

std::string Spaces(std::size_t count)
{
    return std::string(count, ' ');
}

// The cells of one classical row: first cell at column 24, the next ones 9 and
// 7 spaces after the end of the one before.
std::string ClassicalRow(const char* label, const std::array<std::string, kLevelCount>& cells)
{
    // The label has 21 characters, so with 3 spaces the first cell starts after 24. The gaps are
    // fixed: a cell of another width shifts those after it.
    return std::string(label) + Spaces(3) + cells[G] + Spaces(9) + cells[S] + Spaces(7) + cells[A] +
           "\n";
}

std::string RobustRow(const char* label, const std::array<std::string, kLevelCount>& cells)
{
    // Labels here have 23 characters, so one space leads to the same start as in the classical
    // rows.
    return std::string(label) + Spaces(1) + cells[G] + Spaces(9) + cells[S] + Spaces(7) + cells[A] +
           Spaces(7) + cells[M] + "\n";
}

// The headings start after 23, 44 and 62 characters, and Measurement after 80. With cells 11 wide,
// the figures start after 24, 44, 62 and 80.
const std::string kClassicalLabels =
    Spaces(23) + "Geochemical" + Spaces(10) + "Sampling" + Spaces(10) + "Analysis";
const std::string kClassicalRules = Spaces(23) + std::string(11, '-') + Spaces(10) +
                                    std::string(8, '-') + Spaces(10) + std::string(8, '-');

} // namespace

std::string ResultsReport::Heading()
{
    return "\n" + Spaces(33) + "ROBUST ANALYSIS OF VARIANCE\n\n CLASSICAL ANOVA RESULTS \n\n";
}

std::string ResultsReport::Tables(const AnalysisResults& results)
{
    const AnovaFigures& c = results.Classical;
    const AnovaFigures& r = results.Robust;
    std::string out;
    out += " Mean = " + c.MeanText + "\n";
    out += " Standard Deviation (Total) = " + c.TotalStandardDeviationText + "\n";
    out += "\n";
    out += kClassicalLabels + "\n";
    out += kClassicalRules + "\n";
    out += ClassicalRow(" Sums of Squares     ", c.SumOfSquaresText);
    out += ClassicalRow(" Standard Deviation  ", c.StandardDeviationText);
    out += ClassicalRow(" Percentage Variance ", c.PercentageVarianceText);
    out += "\n\n\n";
    out += " ROBUST ANOVA RESULTS: \n";
    out += "\n";
    out += " Mean = " + r.MeanText + "\n";
    out += " Standard Deviation (Total) = " + r.TotalStandardDeviationText + "\n";
    out += "\n";
    out += kClassicalLabels + Spaces(10) + "Measurement\n";
    out += kClassicalRules + Spaces(10) + std::string(11, '-') + "\n";
    out += RobustRow(" Standard Deviation    ", r.StandardDeviationText);
    out += RobustRow(" Percentage Variance   ", r.PercentageVarianceText);
    // The geochemical level has no relative uncertainty, so a dash takes its place. 5 + 1 + 15
    // characters fill the same 21 as a space, an 11-wide cell and 9 spaces, which keeps the
    // sampling figure in its column.
    out += " Relative Uncertainty  " + Spaces(5) + "-" + Spaces(15) + r.RelativeUncertaintyText[S] +
           Spaces(7) + r.RelativeUncertaintyText[A] + Spaces(7) + r.RelativeUncertaintyText[M] +
           "\n";
    out += " (% at 95% confidence) \n";
    return out;
}

ResultsReport::ResultsReport() = default;

ResultsReport::~ResultsReport()
{
    CloseReport();
}

bool ResultsReport::OpenReport(const std::filesystem::path& path, std::string* reason)
{
    // Closing first finishes any earlier report and leaves m_out null, so a failed opening below
    // leaves the report closed.
    CloseReport();
    m_writeFailed = false;
    auto fail = [reason](std::string why) {
        if (reason)
            *reason = std::move(why);
        return false;
    };
    const Expected<WriteTarget> target = ResolveWriteTarget(path);
    if (!target)
        return fail(target.error().Reason);
    // A file swapped in since the check that proves not to be a regular one
    // is left alone.
    const int descriptor = PlatformFiles::OpenForReplacingContents(target.value().Path);
    if (descriptor < 0)
        return fail(errno == EINVAL ? "it is not a regular file" : std::strerror(errno));
    // The stream holds a bare pointer to the buffer, so the buffer is made first and, on closing,
    // released last.
    m_buffer = std::make_unique<DescriptorOutputBuffer>(descriptor);
    m_file = std::make_unique<std::ostream>(m_buffer.get());
    m_out = m_file.get();
    Write(Heading());
    return true;
}

void ResultsReport::OpenReport(std::ostream& out)
{
    CloseReport();
    m_writeFailed = false;
    m_out = &out;
    Write(Heading());
}

void ResultsReport::WriteReportTables(const AnalysisResults& results)
{
    Write(Tables(results));
}

void ResultsReport::CloseReport()
{
    if (!m_out)
        return;
    // Flushing comes before the check, so that a failure on the last characters is still seen.
    m_out->flush();
    if (!*m_out)
        m_writeFailed = true;
    // Just the report's own file is finished; a caller's stream is flushed and let go.
    if (m_file && m_out == m_file.get()) {
        if (m_buffer->Finish(false) != 0)
            m_writeFailed = true;
        m_file.reset();
        m_buffer.reset();
    }
    m_out = nullptr;
}

void ResultsReport::Write(const std::string& lines)
{
    if (!m_out)
        return;
    // One line at a time, each flushed, so that a report cut short by a full
    // disk still holds every line that was complete.
    std::size_t start = 0;
    while (start < lines.size()) {
        const std::size_t end = lines.find('\n', start);
        // Text after the last newline is written too: "a\nb" goes out as "a\n", then "b".
        const std::size_t stop = end == std::string::npos ? lines.size() : end + 1;
        m_out->write(lines.data() + start, static_cast<std::streamsize>(stop - start));
        m_out->flush();
        start = stop;
    }
    // One check after the loop is enough, since a stream's error state stays set until it is
    // cleared.
    if (!*m_out)
        m_writeFailed = true;
}

} // namespace tulve
