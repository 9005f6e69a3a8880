#include "cli/CliOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace tulve {
namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Outcome
{
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs tulve-cli with the arguments (already quoted for the shell).
class Cli : public testing::Test
{
protected:
    void SetUp() override
    {
        m_dir =
            std::filesystem::temp_directory_path() / ("tulve-cli-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path Fixture(const std::string& name, const std::string& text)
    {
        const auto path = m_dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // `environment` is put before the command, e.g. "LC_ALL=C".
    Outcome Call(const std::string& arguments, const std::string& environment = {})
    {
        const auto err = m_dir / "stderr.txt";
        const std::string command = "env " + environment + " '" + TULVE_CLI + "' " + arguments +
                                    " 2>'" + err.string() + "' </dev/null";
        Outcome outcome;
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            outcome.Out.append(buffer, n);
        const int status = ::pclose(pipe);
        outcome.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.Err = ReadFile(err);
        return outcome;
    }

    std::filesystem::path m_dir;
};

const std::string kWorked = TULVE_EXAMPLES_DIR "/worked-2x2x2.prj";

TEST_F(Cli, PrintsTheReportByteForByte)
{
    const Outcome run = Call("'" + kWorked + "'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, ReadFile(TULVE_TEST_DATA_DIR "/worked-2x2x2.report"));
    EXPECT_EQ(run.Err, "");
}

TEST_F(Cli, EveryShippedExampleAnalyses)
{
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TULVE_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".prj")
            continue;
        SCOPED_TRACE(entry.path().string());
        ++examples;
        const Outcome run = Call("'" + entry.path().string() + "'");
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 27);
        EXPECT_EQ(run.Out.find("NAN"), std::string::npos);
    }
    EXPECT_GE(examples, 3);
}

TEST_F(Cli, FactorReachesTheRobustStage)
{
    const Outcome zero = Call("--factor 0 '" + kWorked + "'");
    EXPECT_EQ(zero.Status, 0);
    EXPECT_NE(zero.Out.find(" Standard Deviation     0                   0                 0 "),
              std::string::npos)
        << zero.Out;
    EXPECT_EQ(Call("--factor=1.5 '" + kWorked + "'").Out, Call("'" + kWorked + "'").Out);
}

TEST_F(Cli, JsonAndCsvCarryEveryFigure)
{
    const Outcome json = Call("--format json '" + kWorked + "'");
    EXPECT_EQ(json.Status, 0);
    for (const char* piece :
         {"\"sites\": 2", "\"outlier_factor\": 1.5",
          "\"standard_deviation\": {\"value\": 7.9335713, \"text\": \"7.9335713\"}",
          "\"relative_uncertainty\": {\"value\": 20.60667", "\"text\": \"20.606677\"}",
          "\"sum_of_squares\": {\"value\": 200, \"text\": \"200\"}"})
        EXPECT_NE(json.Out.find(piece), std::string::npos) << piece << "\n" << json.Out;

    const Outcome csv = Call("--format csv '" + kWorked + "'");
    EXPECT_EQ(csv.Status, 0);
    EXPECT_EQ(std::count(csv.Out.begin(), csv.Out.end(), '\n'), 8) << "a header and 7 rows";
    EXPECT_NE(csv.Out.find("robust,Measurement,16.5,8.1136751,,,1.7000508,4.3902431,20.606677\n"),
              std::string::npos)
        << csv.Out;
}

TEST_F(Cli, BadProjectFilesExitOneWithOneLine)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"truncated.prj", "3\n2\n2\nA 1 2 3 4\nB 5 6 7 8\nC 9 10\n", "line 6, site 3 (C)"},
        {"word.prj", "2\n2\n2\nA 1 2 x 4\nB 5 6 7 8\n", "found \"x\""},
        {"zero.prj", "0\n2\n2\n", "found \"0\""},
        {"huge.prj", "40000\n2\n2\n", "found \"40000\""},
        {"junk.prj", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "expected the number of sites"},
        {"empty.prj", "", "found the end of the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Call("'" + Fixture(c.name, c.text).string() + "'");
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Out, "") << "no partial report";
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        EXPECT_NE(run.Err.find(c.name), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find(c.says), std::string::npos) << run.Err;
    }
    const Outcome missing = Call("'" + (m_dir / "missing.prj").string() + "'");
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Err.find("No such file or directory"), std::string::npos);
}

TEST_F(Cli, WrongUsageExitsTwo)
{
    const char* usages[] = {"",
                            "--factor -1 x.prj",
                            "--factor abc x.prj",
                            "--factor nan x.prj",
                            "--factor inf x.prj",
                            "--format xml x.prj",
                            "--bogus x.prj",
                            "a.prj b.prj",
                            "--factor"};
    for (const char* arguments : usages) {
        SCOPED_TRACE(arguments);
        const Outcome run = Call(arguments);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err.rfind("tulve-cli: ", 0), 0u) << run.Err;
    }
    const Outcome help = Call("--help");
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Out, CliUsage());
}

#ifdef TULVE_CLI_HAS_CHART
TEST_F(Cli, ChartIsWrittenBesidesTheReport)
{
    struct Case
    {
        const char* file;
        std::string signature;
    };
    const Case cases[] = {{"pie.png", "\x89PNG"}, {"pie.BMP", "BM"}, {"pie.svg", "<?xml"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto chart = m_dir / c.file;
        const Outcome run = Call("--chart '" + chart.string() + "' '" + kWorked + "'");
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        EXPECT_EQ(run.Out, ReadFile(TULVE_TEST_DATA_DIR "/worked-2x2x2.report"));
        EXPECT_EQ(ReadFile(chart).substr(0, c.signature.size()), c.signature);
    }
}

TEST_F(Cli, ChartIsTheSameWhateverTheShellLocale)
{
    std::string charts[2];
    const char* locales[] = {"LC_ALL=C", "LC_ALL=de_DE.UTF-8"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(locales[i]);
        const auto chart = m_dir / "pie.svg";
        const Outcome run = Call("--chart '" + chart.string() + "' '" + kWorked + "'", locales[i]);
        EXPECT_EQ(run.Status, 0) << run.Err;
        charts[i] = ReadFile(chart);
    }
    EXPECT_NE(charts[0].find("95.61 %"), std::string::npos);
    EXPECT_EQ(charts[0], charts[1]);
}

TEST_F(Cli, UnwritableChartExitsOne)
{
    const Outcome run =
        Call("--chart '" + (m_dir / "no-folder" / "pie.png").string() + "' '" + kWorked + "'");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("Cannot write chart file"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("No such file or directory"), std::string::npos) << run.Err;
    const Outcome gif = Call("--chart pie.gif '" + kWorked + "'");
    EXPECT_EQ(gif.Status, 2);
    EXPECT_NE(gif.Err.find(".bmp, .png or .svg"), std::string::npos) << gif.Err;
}
#endif

TEST(CliOptions, ParsesEveryOption)
{
    std::string error;
    const auto options = ParseCliOptions(
        {"--factor", "2", "--format=json", "--chart", "pie.png", "--", "-odd.prj"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->OutlierFactor, 2.0);
    EXPECT_EQ(options->Format, OutputFormat::Json);
    EXPECT_EQ(options->ChartFile, "pie.png");
    EXPECT_EQ(options->ProjectFile, "-odd.prj");
    EXPECT_TRUE(ParseCliOptions({"--factor", "0", "x.prj"}, error)) << "0 is allowed";
}

} // namespace
} // namespace tulve
