#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/AnalysisResults.h"
#include "analysis/FigureFormat.h"
#include "analysis/ResultsReport.h"
#include "support/Datasets.h"

#ifdef _WIN32
#include <process.h>
#else
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace tulve {
namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every cell exactly 11 characters long.
AnalysisResults ElevenCharacterCells()
{
    AnalysisResults r;
    for (AnovaFigures* f : {&r.Classical, &r.Robust}) {
        f->MeanText = "1";
        f->TotalStandardDeviationText = "2";
        for (std::size_t l = 0; l < kLevelCount; ++l) {
            f->SumOfSquaresText[l] = PadFigure("3");
            f->StandardDeviationText[l] = PadFigure("4");
            f->PercentageVarianceText[l] = PadFigure("5");
            f->RelativeUncertaintyText[l] = PadFigure("6");
        }
    }
    return r;
}

TEST(ResultsReport, LayoutLineByLine)
{
    const std::vector<std::string> lines = Lines(ResultsReport::Text(ElevenCharacterCells()));
    ASSERT_EQ(lines.size(), 27u);
    for (std::size_t empty : {1u, 3u, 5u, 8u, 14u, 15u, 16u, 18u, 21u})
        EXPECT_EQ(lines[empty - 1], "") << "line " << empty;
    for (std::size_t line = 22; line <= 26; ++line)
        EXPECT_EQ(lines[line - 1].size(), 91u) << "line " << line;
    // Cells start under the first letters of their labels.
    const std::string& labels = lines[21];
    const std::string& values = lines[23];
    for (const char* label : {"Sampling", "Analysis", "Measurement"})
        EXPECT_EQ(values[labels.find(label)], '4') << label;
    EXPECT_EQ(values[24], '4');
    EXPECT_EQ(lines[25][28], '-');
    EXPECT_EQ(lines[25][44], '6');
}

TEST(ResultsReport, LongCellShiftsTheRestOfItsLineOnly)
{
    AnalysisResults r = ElevenCharacterCells();
    r.Robust.StandardDeviationText[0] = PadFigure("1.2345679E008");
    const std::vector<std::string> lines = Lines(ResultsReport::Text(r));
    EXPECT_EQ(lines[23].size(), 94u);
    EXPECT_EQ(lines[23].find("4 "), 47u);
    EXPECT_EQ(lines[21], std::string(23, ' ') + "Geochemical" + std::string(10, ' ') + "Sampling" +
                             std::string(10, ' ') + "Analysis" + std::string(10, ' ') +
                             "Measurement");
}

TEST(ResultsReport, EachRunEmptiesTheFileAndCloseIsIdempotent)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tulve-report-" + std::to_string(::getpid()));
    ResultsReport report;
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(report.OpenReport(path));
        report.WriteReportTables(ElevenCharacterCells());
        report.CloseReport();
        report.CloseReport();
    }
    EXPECT_EQ(test::ReadText(path.string()), ResultsReport::Text(ElevenCharacterCells()));
    EXPECT_FALSE(report.WriteFailed());
    std::filesystem::remove(path);
}

TEST(ResultsReport, LinksAreFollowedAndOtherFilesNeverOpened)
{
#ifdef _WIN32
    GTEST_SKIP() << "links, named pipes and device nodes are POSIX's";
#else
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("tulve-report-dir-" + std::to_string(::getpid()));
    const fs::path path = dir / "Results.txt";
    struct Case
    {
        const char* name;
        std::function<bool()> setUp; // false: not possible here
        const char* reason;          // nothing: the report opens
    };
    const Case cases[] = {
        {"an earlier report of mode 0600",
         [&] {
             std::ofstream(path) << "an earlier report\n";
             fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
             return true;
         },
         nullptr},
        {"a link to a report elsewhere",
         [&] {
             std::ofstream(dir / "kept.txt") << "an earlier report\n";
             fs::create_symlink("kept.txt", path);
             return true;
         },
         nullptr},
        {"a named pipe without a reader", [&] { return ::mkfifo(path.c_str(), 0644) == 0; },
         "it is a named pipe, not a regular file"},
        {"a link to a device like /dev/full",
         [&] {
             fs::create_symlink("full", path);
             return ::mknod((dir / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
         },
         "which is a device, not a regular file"},
        {"a folder", [&] { return fs::create_directory(path); }, "it is a folder"},
        {"an earlier report of mode 0444",
         [&] {
             std::ofstream(path) << "an earlier report\n";
             fs::permissions(path, fs::perms::owner_read | fs::perms::group_read |
                                       fs::perms::others_read);
             return true;
         },
         "Results.txt is write-protected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (!c.setUp()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": cannot be set up here\n";
            continue;
        }
        const fs::file_type before = fs::symlink_status(path).type();
        const fs::perms mode = fs::status(path).permissions();
        const bool regular = fs::is_regular_file(path);
        const std::string earlier = regular ? test::ReadText(path.string()) : std::string();
        ResultsReport report;
        std::string reason;
        const bool opened = report.OpenReport(path, &reason);
        report.WriteReportTables(ElevenCharacterCells());
        report.CloseReport();
        EXPECT_EQ(fs::symlink_status(path).type(), before);
        if (c.reason == nullptr) {
            EXPECT_TRUE(opened) << reason;
            EXPECT_EQ(test::ReadText(path.string()), ResultsReport::Text(ElevenCharacterCells()));
            EXPECT_EQ(fs::status(path).permissions(), mode);
        } else {
            EXPECT_FALSE(opened);
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
            if (regular) {
                EXPECT_EQ(test::ReadText(path.string()), earlier);
            }
        }
    }
    fs::remove_all(dir);
#endif
}

} // namespace
} // namespace tulve
