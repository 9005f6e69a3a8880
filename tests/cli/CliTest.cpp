/*
 * Runs the command-line program through the shell, as a user would, and compares its exit status,
 * standard output and standard error with what is expected. The Cli fixture gives a test a scratch
 * folder: Fixture writes input files there, Call runs the program with standard error sent to a
 * file in the same folder, and an Outcome carries the three results to the checks. Status 0 stands
 * for success, 1 for a run that failed and 2 for wrong usage. The GuardedMain and CliOptions tests
 * call the library directly and start no process.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "cli/CliOptions.h"
#include "cli/GuardedMain.h"
#include "cli/ResultsJson.h"
#include "files/PrintableText.h"

namespace tulve {
namespace {

// Binary mode keeps line ends and stray bytes as they are, which the byte-for-byte comparisons
// rely on. A file that cannot be opened gives an empty string and no error, so a missing output
// shows up only in the comparison that follows.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Status stays at -1 when the shell did not end by a normal exit, a value that matches none of the
// 0, 1 and 2 the tests expect.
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
    // The process id in the name keeps test programs that run at the same time out of each other's
    // files. Tests within one process get the same folder name one after another, so TearDown has
    // to empty it in between.
    void SetUp() override
    {
        m_dir =
            std::filesystem::temp_directory_path() / ("tulve-cli-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    // Symbolic links are removed themselves and not followed, so a link to a device planted by a
    // test does no harm here.
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Writes an input file into the scratch folder and returns its full path, replacing a file of
    // the same name. The text is a std::string, so NUL bytes inside it reach the file.
    std::filesystem::path Fixture(const std::string& name, const std::string& text)
    {
        const auto path = m_dir / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a program is started to read it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // `shell` runs before the call (limits, traps), `redirect` after its
    // arguments (standard output elsewhere).
    Outcome Call(const std::string& arguments, const std::string& shell = {},
                 const std::string& redirect = {})
    {
        // Each call overwrites this file, so the text must be copied into the Outcome before the
        // next call.
        const auto err = m_dir / "stderr.txt";
        // A prefix such as "LC_ALL=C" becomes an environment setting for this one command, while
        // one ending in ";" runs as a command of its own first. The caller quotes the paths inside
        // the arguments; a path holding a single quote would break the command. Input from
        // /dev/null means the program cannot wait for a terminal.
        const std::string command = shell + std::string(" '") + TULVE_CLI + "' " + arguments + " " +
                                    redirect + " 2>'" + err.string() + "' </dev/null";
        Outcome outcome;
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[4096];
        // Standard output is drained to its end before the pipe is closed; closing earlier could
        // cut the program off in mid-write. Because standard error goes to a file and not to a
        // second pipe, there is no other buffer that could fill up and block both sides.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            outcome.Out.append(buffer, n);
        const int status = ::pclose(pipe);
        // A program killed by a signal shows either as -1 or, when the shell reports it, as 128
        // plus the signal number, for instance 134 after an abort. Neither can pass for an orderly
        // failure with status 1.
        outcome.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.Err = ReadFile(err);
        return outcome;
    }

    std::filesystem::path m_dir;
};

// The directory macros must expand to string literals, because they are joined to the file names
// at compile time. The names give the design as sites x samples x analyses, so the second survey
// has 12 sites with 3 samples of 2 analyses each.
const std::string kWorked = TULVE_EXAMPLES_DIR "/worked-2x2x2.prj";
const std::string kLakeLead = TULVE_EXAMPLES_DIR "/lake-lead-12x3x2.prj";

// The reference report is compared as a whole, so a change in spacing or in a last digit fails
// here. Empty standard error also shows that this survey raises no precision warning.
TEST_F(Cli, PrintsTheReportByteForByte)
{
    const Outcome run = Call("'" + kWorked + "'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, ReadFile(TULVE_TEST_DATA_DIR "/worked-2x2x2.report"));
    EXPECT_EQ(run.Err, "");
}

TEST_F(Cli, EveryShippedExampleAnalyses)
{
    // Counting the surveys guards against a loop that finds nothing: without the final check, an
    // empty or wrong folder would pass.
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TULVE_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".prj")
            continue;
        SCOPED_TRACE(entry.path().string());
        ++examples;
        const Outcome run = Call("'" + entry.path().string() + "'");
        EXPECT_EQ(run.Status, 0) << run.Err;
        // The report has 27 lines whatever the size of the design, since its tables have a row per
        // level and not per site.
        EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 27);
        EXPECT_EQ(run.Out.find("NAN"), std::string::npos);
        EXPECT_EQ(run.Err, "") << "no precision warning";
    }
    EXPECT_GE(examples, 3);
}

TEST_F(Cli, FactorReachesTheRobustStage)
{
    // With a factor of 0 the permitted deviation is 0, so the robust stages pull every value onto
    // its centre and all three standard deviations become 0. This shows that the option reaches
    // the calculation and is not merely accepted.
    const Outcome zero = Call("--factor 0 '" + kWorked + "'");
    EXPECT_EQ(zero.Status, 0);
    EXPECT_NE(zero.Out.find(" Standard Deviation     0                   0                 0 "),
              std::string::npos)
        << zero.Out;
    // 1.5 is the default, so naming it must change nothing. This line also covers the
    // "--factor=VALUE" spelling, where the call above used a separate argument.
    EXPECT_EQ(Call("--factor=1.5 '" + kWorked + "'").Out, Call("'" + kWorked + "'").Out);
}

TEST_F(Cli, JsonAndCsvCarryEveryFigure)
{
    const Outcome json = Call("--format json '" + kWorked + "'");
    EXPECT_EQ(json.Status, 0);
    // Only fragments are compared, so other keys may be added without touching this test. The
    // value 20.60667 is left open at its end, which tolerates further digits of the number, while
    // the text beside it must match the report's 20.606677 exactly.
    for (const std::string& piece : std::vector<std::string>{
             std::string("\"sites\": 2"), std::string("\"outlier_factor\": 1.5"),
             "\"standard_deviation\": {\"value\": 7.9335713, \"text\": \"7.9335713\"",
             "\"relative_uncertainty\": {\"value\": 20.60667", "\"text\": \"20.606677\"",
             "\"sum_of_squares\": {\"value\": 200, \"text\": \"200\", \"trustworthy_digits\": 8, "
             "\"double_value\": 200}",
             "\"format_version\": " + std::to_string(kResultsJsonVersion) + ",",
             std::string("\"precision_warning\": null\n")})
        EXPECT_NE(json.Out.find(piece), std::string::npos) << piece << "\n" << json.Out;

    const Outcome csv = Call("--format csv '" + kWorked + "'");
    EXPECT_EQ(csv.Status, 0);
    // Counting line ends also proves that the last row is terminated.
    EXPECT_EQ(std::count(csv.Out.begin(), csv.Out.end(), '\n'), 8) << "a header and 7 rows";
    // The figures of this row hang together: 1.7000508 squared over 8.1136751 squared is 4.39 %,
    // the share of the variance, and 2 x 1.7000508 / 16.5 is 20.6 %, the relative uncertainty.
    // Figures that do not apply to the row leave empty fields, so the columns stay aligned.
    EXPECT_NE(csv.Out.find("robust,Measurement,16.5,8.1136751,,,1.7000508,4.3902431,20.606677\n"),
              std::string::npos)
        << csv.Out;
}

// How each robust stage ended, for designs that end it otherwise than by the
// designed test.
TEST_F(Cli, JsonSaysHowEachRobustStageEnded)
{
    // Just below the largest float, so each value can be stored, but the sum of two is about
    // 6.8e38 and overflows in single precision.
    const std::string top = "3.4028234e38 ";
    std::string overflow = "2\n2\n2\nA ";
    for (int n = 0; n < 4; ++n)
        overflow += top;
    overflow += "\nB ";
    for (int n = 0; n < 4; ++n)
        overflow += top;
    struct Case
    {
        const char* name;
        std::string text;
        const char* factor;
        const char* iterations;
    };
    // The first survey has eight equal values, whose overflowing sums leave the Sampling and
    // Geochemical stages with no number to iterate on. The second, 5 x 4 x 3 with 12 values to a
    // row, makes the Sampling stage return to an earlier state at a factor of 3, so it must end as
    // a cycle and not run on.
    const Case cases[] = {
        {"overflow.prj", overflow + "\n", "1.5",
         "\"robust_iterations\": [{\"level\": \"Analysis\", \"passes\": 1, \"end\": "
         "\"converged\", \"period\": 0}, {\"level\": \"Sampling\", \"passes\": 0, \"end\": "
         "\"not_a_number\", \"period\": 0}, {\"level\": \"Geochemical\", \"passes\": 0, "
         "\"end\": \"not_a_number\", \"period\": 0}]"},
        {"six-pass-cycle.prj",
         "5\n4\n3\n"
         "A -2.8 -2.98 -2.81 0.9 0.73 0.8 0.79 0.8 0.94 2.8 3 2.82 \n"
         "B -2.3 -2.7 -2.59 4.75 4.66 4.5 -6.23 -6.33 -6.5 5.8 5.74 5.9 \n"
         "C -0.51 -0.55 -0.54 -5.4 -5.29 -5.3 -1.2 -1.26 -1.37 -3.1 -2.7 -2.9 \n"
         "D 4.5 4.53 4.41 -0.51 -0.45 -0.43 -0.86 -0.7 -0.75 2.04 2.05 1.9 \n"
         "E -0.52 -0.54 -0.4 2.86 2.66 2.6 -2.8 -2.8 -2.8 1.08 1.01 1.1 \n",
         "3", "{\"level\": \"Sampling\", \"passes\": 13, \"end\": \"cycle\", \"period\": 6}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Call(std::string("--format json --factor ") + c.factor + " '" +
                                 Fixture(c.name, c.text).string() + "'");
        EXPECT_EQ(run.Status, 0) << run.Err;
        // rfind with position 0 tests only the start of the text, so this is a "starts with"
        // check; the tests below use the same form. The version has to come first in the document,
        // where a reader can decide on it before anything else.
        EXPECT_EQ(run.Out.rfind(
                      "{\n  \"format_version\": " + std::to_string(kResultsJsonVersion) + ",\n", 0),
                  0u)
            << run.Out;
        EXPECT_NE(run.Out.find(c.iterations), std::string::npos) << run.Out;
    }
}

// The values lie near 0.51263, where neighbouring floats are about 6e-8 apart. A standard
// deviation of 4e-6 is then only some 67 of these steps, which is why single precision loses
// digits on this survey.
const std::string kNdSurvey = TULVE_TEST_DATA_DIR "/nd-isotope-8x2x2.prj";

// Counts the places where the piece starts. The search moves on by one character, so overlapping
// matches count too: "aa" occurs twice in "aaa". The JSON keys looked for here cannot overlap
// themselves.
std::size_t Count(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

TEST_F(Cli, JsonListsWhatTheRobustStagesPulledIn)
{
    const Outcome nitrate = Call("--format json '" TULVE_TEST_DATA_DIR "/nitrate-8x2x2.prj'");
    EXPECT_EQ(nitrate.Status, 0) << nitrate.Err;
    // With two samples to a site, the deviations from their common mean are equal and opposite,
    // hence 942 and -942 with limits of matching sign. An entry names only what it applies to: a
    // Sampling entry has no analysis, a Geochemical one neither sample nor analysis.
    const std::string sampling = "{\"level\": \"Sampling\", \"site_row\": 3, \"site\": \"C\", ";
    // The brackets and line breaks in the pieces pin more than the values: the list begins with an
    // Analysis entry, the two samples of site C follow each other, and the list closes directly
    // before the precision warning.
    for (const std::string& piece : std::vector<std::string>{
             "  \"robust_adjustments\": [\n    {\"level\": \"Analysis\", \"site_row\": 6, "
             "\"site\": \"F\", \"sample\": 1, \"analysis\": 1, \"residual\": 254, ",
             "\n    " + sampling +
                 "\"sample\": 1, \"analysis\": null, \"residual\": 942, "
                 "\"limit\": 338.26477, \"ratio\": 2.95372715588898},\n    " +
                 sampling +
                 "\"sample\": 2, \"analysis\": null, \"residual\": -942, \"limit\": -338.26477, ",
             std::string("\n    {\"level\": \"Geochemical\", \"site_row\": 5, \"site\": \"E\", "
                         "\"sample\": null, \"analysis\": null, "),
             std::string("}\n  ],\n  \"precision_warning\""),
         })
        EXPECT_NE(nitrate.Out.find(piece), std::string::npos) << piece << "\n" << nitrate.Out;

    // With nothing pulled in, the key stays and holds an empty list, so a reader need not test for
    // its presence.
    EXPECT_NE(Call("--format json '" + kWorked + "'").Out.find("\"robust_adjustments\": [],\n"),
              std::string::npos);
    // With a factor of 0 every residual is beyond its limit of 0, and no
    // ratio is finite.
    const Outcome zero = Call("--format json --factor 0 '" + kWorked + "'");
    // A division by the limit of 0 gives no finite number, and JSON has no way to write infinity,
    // so the ratio becomes null.
    EXPECT_NE(zero.Out.find("\"residual\": 0.5, \"limit\": 0, \"ratio\": null}"), std::string::npos)
        << zero.Out;
}

TEST_F(Cli, LostDigitsGiveOneWarningLineAndStillSucceed)
{
    const Outcome run = Call("'" + kNdSurvey + "'");
    EXPECT_EQ(run.Status, 0);
    // The warning must not leak into the report, which keeps its 27 lines; it belongs on standard
    // error alone.
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 27);
    EXPECT_NE(run.Out.find(" Standard Deviation     1.8624512E-005          1.2502914E-005        "
                           "3.9999836E-006 "),
              std::string::npos)
        << "the report stays as it is\n"
        << run.Out;
    // A warning has its own prefix after the program name, which tells it from an error for a
    // caller who reads standard error while the status is 0.
    EXPECT_EQ(run.Err.rfind("tulve-cli: warning: ", 0), 0u) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    for (const char* piece :
         {"classical Sampling standard deviation 3", "classical Analysis standard deviation 3",
          "Subtract the same constant from every value (for instance 0.51263"})
        EXPECT_NE(run.Err.find(piece), std::string::npos) << piece << "\n" << run.Err;

    // The double results show how large the loss is: 3.9999836E-006 in the report against 3.994957
    // differs by 0.13 %, and 1.2502914E-005 against 1.249063 by 0.10 %.
    const Outcome json = Call("--format json '" + kNdSurvey + "'");
    EXPECT_EQ(json.Status, 0);
    // The warning on standard error is the same for both formats; the JSON document repeats it
    // inside for readers that see only the file.
    EXPECT_EQ(json.Err, run.Err);
    // The double computation from the typed values, to 7 digits.
    for (const char* piece : {"\"double_value\": 3.994957", "\"double_value\": 1.249063",
                              "\"precision_warning\": \"Single precision has cost digits"})
        EXPECT_NE(json.Out.find(piece), std::string::npos) << piece << "\n" << json.Out;
    // Each figure tells how many of its digits hold, but only the classical ones have a double
    // result beside them. That leaves 24 - 11 = 13 figures without one.
    EXPECT_EQ(Count(json.Out, "\"trustworthy_digits\": "), 24u) << "every figure of the report";
    EXPECT_EQ(Count(json.Out, "\"double_value\": "), 11u) << "every classical figure";
}

TEST_F(Cli, OverflowWarnsAndEqualValuesDoNot)
{
    // Values near the largest float: every figure INF or NAN, a run that
    // succeeds and says why, in both places.
    std::string large = "5\n2\n2\n";
    const char* kLarge[] = {"3.4e38", "3.3e38", "-3.39e38"};
    // The index v runs on across the sites, so with three values and four places the pattern
    // shifts from row to row: S1 starts with 3.4e38, S2 with 3.3e38. Sites and neighbouring
    // analyses therefore differ, and the overflow is not hidden behind equal values.
    for (int i = 0, v = 0; i < 5; ++i) {
        large += "S" + std::to_string(i + 1);
        for (int n = 0; n < 4; ++n)
            large += std::string(" ") + kLarge[v++ % 3];
        large += "\n";
    }
    const std::string largePath = Fixture("large.prj", large).string();
    const Outcome run = Call("'" + largePath + "'");
    EXPECT_EQ(run.Status, 0);
    // The suggested divisor has to bring the values well into range: 3.4e38 divided by 1e33 is
    // 3.4e5.
    EXPECT_NE(run.Err.find("single-precision sums overflow. Divide every value by the same "
                           "power of ten (for instance 1e+33)"),
              std::string::npos)
        << run.Err;
    const Outcome json = Call("--format json '" + largePath + "'");
    EXPECT_NE(json.Out.find("\"precision_warning\": \"Single precision has cost digits"),
              std::string::npos);
    EXPECT_NE(json.Out.find("overflow"), std::string::npos);

    // 3.91328 everywhere: spreads of exactly 0, which is right.
    std::string flat = "5\n2\n4\n";
    // Eight values to a row, for 2 samples of 4 analyses. The number has no exact binary form, so
    // a rounding error in the mean could pose as a spread; a true spread of 0 must not be reported
    // as lost digits.
    for (int i = 0; i < 5; ++i) {
        flat += "S" + std::to_string(i + 1);
        for (int n = 0; n < 8; ++n)
            flat += " 3.91328";
        flat += "\n";
    }
    const Outcome equal = Call("'" + Fixture("flat.prj", flat).string() + "'");
    EXPECT_EQ(equal.Status, 0);
    EXPECT_EQ(equal.Err, "");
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
        {"shifted.prj", "2\n2\n2\n101 10 11 12 13 14\n102 20 21 22\n",
         "line 4, site 1 (101): the line holds 5 values where the header declares 4"},
        {"more.prj", "2\n2\n2\nS1 1 2 3 4\nS2 5 6 7 8\nS3 9 9 9 9\n",
         "line 6: the header declares 2 sites; line 6 holds a third."},
        {"wide.prj",
         std::string("\xFF\xFE"
                     "2\0\n\0"
                     "2\0\n\0"
                     "2\0\n\0",
                     14),
         "wide.prj is UTF-16 text; save it as UTF-8 or plain text."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Call("'" + Fixture(c.name, c.text).string() + "'");
        EXPECT_EQ(run.Status, 1);
        // The whole file has to be read and accepted before anything is printed.
        EXPECT_EQ(run.Out, "") << "no partial report";
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        EXPECT_NE(run.Err.find(c.name), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find(c.says), std::string::npos) << run.Err;
    }
    // A file that does not exist is reported with the system's own reason.
    const Outcome missing = Call("'" + (m_dir / "missing.prj").string() + "'");
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Err.find("No such file or directory"), std::string::npos);
}

TEST_F(Cli, UnreadableInputsAreOneLineErrors)
{
    // What once aborted the program, read a value as 0, or split the message.
    struct Case
    {
        const char* name;
        std::string path;
        const char* says;
    };
    // Without its exponent the number is 1e310, and "e-1" makes it 1e309, still above the largest
    // double of about 1.8e308. The long run of digits tests that the size is judged from the whole
    // number and not from the exponent alone.
    const std::string huge = "1" + std::string(310, '0') + "e-1";
    // /proc/self/mem can be opened, but reading at its start fails, so the error comes up only
    // during reading. The last path names a file that is not created; its line break must appear
    // as \x0A, or the message would take two lines.
    const Case cases[] = {
        {"a read error", "/proc/self/mem", "/proc/self/mem: "},
        {"1e309 spelled with zeros",
         Fixture("huge.prj", "2\n2\n2\nA 1 " + huge + " 3 4\nB 5 6 7 8\n").string(),
         "expected value 2 of 4"},
        {"a line break in the name", (m_dir / "two\nlines.prj").string(), "two\\x0Alines.prj"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Call("'" + c.path + "'");
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        EXPECT_EQ(run.Err.rfind("tulve-cli: ", 0), 0u) << run.Err;
        EXPECT_NE(run.Err.find(c.says), std::string::npos) << run.Err;
    }
    // The same survey with a UTF-8 byte order mark in front, as some editors write it. The mark
    // must be skipped and not taken for part of the number of sites, so the report is identical.
    const Outcome marked =
        Call("'" + Fixture("marked.prj", "\xEF\xBB\xBF" + ReadFile(kWorked)).string() + "'");
    EXPECT_EQ(marked.Status, 0) << marked.Err;
    EXPECT_EQ(marked.Out, ReadFile(TULVE_TEST_DATA_DIR "/worked-2x2x2.report"));
}

TEST_F(Cli, FailedWriteToStandardOutputIsAnError)
{
    struct Case
    {
        const char* name;
        std::string shell;
        const char* redirect;
        const char* reason;
    };
    // Files may not grow beyond 512 bytes: room for the message on standard
    // error, not for the output.
    const std::string full = "trap '' XFSZ; ulimit -f 1;";
    const std::string out = ">'" + (m_dir / "out.txt").string() + "'";
    // ">&-" starts the program without any standard output, so the write fails for lack of a
    // descriptor; the second case has a real file that fills up.
    const Case cases[] = {
        {"closed", "", ">&-", "Bad file descriptor"},
        {"file that cannot grow", full, out.c_str(), "File too large"},
    };
    for (const Case& c : cases) {
        // Help, report and JSON each have to notice the failed write, including output so short
        // that it may fail only when the buffer is flushed.
        for (const std::string& arguments :
             {std::string("--help"), "'" + kWorked + "'", "--format json '" + kWorked + "'"}) {
            SCOPED_TRACE(std::string(c.name) + ": " + arguments);
            const Outcome run = Call(arguments, c.shell, c.redirect);
            EXPECT_EQ(run.Status, 1);
            EXPECT_EQ(run.Err, std::string("tulve-cli: cannot write to standard output: ") +
                                   c.reason + "\n");
        }
    }
}

TEST_F(Cli, JsonIsValidUtf8WhateverTheFileName)
{
    const auto path = Fixture("caf\xE9\x01.prj", ReadFile(kWorked));
    const Outcome run = Call("--format json '" + path.string() + "'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    // The folder is compared as it stands, so the path of the temporary folder must not need
    // escaping itself.
    EXPECT_NE(run.Out.find("\"file\": \"" + m_dir.string() + "/caf\\ufffd\\u0001.prj\""),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("\"format_version\": " + std::to_string(kResultsJsonVersion)),
              std::string::npos);
    for (std::size_t i = 0; i < run.Out.size();) {
        const std::size_t length = Utf8SequenceLength(run.Out, i);
        // A length of 0 marks an invalid sequence. The test has to stop there, because the index
        // would no longer advance and the loop would not end.
        ASSERT_NE(length, 0u) << "not UTF-8 at byte " << i;
        i += length;
    }
}

TEST_F(Cli, WrongUsageExitsTwo)
{
    // No test creates x.prj, so status 2 instead of 1 shows that the arguments are checked before
    // the file is opened. The seed 18446744073709551616 is 2 to the power 64, one more than the
    // largest accepted. The options that only shape a statement, such as --unit or --target, are
    // refused when no statement is asked for.
    const char* usages[] = {"",
                            "--factor -1 x.prj",
                            "--factor abc x.prj",
                            "--factor nan x.prj",
                            "--factor inf x.prj",
                            "--format xml x.prj",
                            "--bogus x.prj",
                            "a.prj b.prj",
                            "--factor",
                            "--uncertainty --bootstrap -1 x.prj",
                            "--uncertainty --bootstrap 2.5 x.prj",
                            "--uncertainty --bootstrap 10000001 x.prj",
                            "--log --seed -3 x.prj",
                            "--log --seed 18446744073709551616 x.prj",
                            "--uncertainty --threads many x.prj",
                            "--bootstrap 100 x.prj",
                            "--seed 7 x.prj",
                            "--unit mg/kg x.prj",
                            "--uncertainty --unit '' x.prj",
                            "--uncertainty --target 0 x.prj",
                            "--uncertainty --target -5 x.prj",
                            "--uncertainty --target abc x.prj",
                            "--target 20 x.prj"};
    for (const char* arguments : usages) {
        SCOPED_TRACE(arguments);
        const Outcome run = Call(arguments);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err.rfind("tulve-cli: ", 0), 0u) << run.Err;
    }
    // Help that was asked for is a success and goes to standard output, while wrong usage leaves
    // standard output empty.
    const Outcome help = Call("--help");
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Out, CliUsage());
}

TEST_F(Cli, HelpAndVersionAnswerAloneWhateverFollows)
{
    struct Case
    {
        const char* arguments;
        std::string out;
    };
    const std::string version = std::string("tulve-cli ") + TULVE_VERSION + "\n";
    // Arguments are taken from left to right, and the first of these options to be reached
    // decides. What stands after it is not looked at, not even an unknown option or a second
    // request; what stands before it must be valid.
    const Case cases[] = {
        {"--version", version},
        {"--version --bogus no-such.prj", version},
        {"--factor 2 --version", version},
        {"-h", CliUsage()},
        {"--help --version", CliUsage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome run = Call(c.arguments);
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Out, c.out);
        EXPECT_EQ(run.Err, "");
    }
    // Wrong usage before the answer is still wrong usage.
    EXPECT_EQ(Call("--bogus --version").Status, 2);
    // Here --version is the value of --factor and not an option, and it is no number.
    EXPECT_EQ(Call("--factor --version x.prj").Status, 2);
}

// A survey whose sampling level has almost no effective degrees of freedom,
// where a t quantile can overflow: a statement, or one message, never an abort.
TEST_F(Cli, StatementOnNearlyNoDegreesOfFreedomNeverAborts)
{
    const auto file = Fixture("survey.prj", "8\n2\n2\n"
                                            "S1 96.2 94.5 100.0 102.6\n"
                                            "S2 99.0 99.5 103.2 96.7\n"
                                            "S3 102.2 103.9 103.3 102.9\n"
                                            "S4 95.1 98.6 97.9 103.6\n"
                                            "S5 91.3 100.7 92.1 103.3\n"
                                            "S6 97.5 100.3 104.7 108.5\n"
                                            "S7 95.1 100.6 90.4 99.1\n"
                                            "S8 96.6 103.3 99.5 100.5\n");
    for (const char* format : {"report", "json"}) {
        SCOPED_TRACE(format);
        const Outcome run = Call("--uncertainty --bootstrap 0 --format " + std::string(format) +
                                 " '" + file.string() + "'");
        // Both a statement and a refusal are acceptable here. What the check rules out is an end
        // by a signal, which gives neither 0 nor 1.
        ASSERT_TRUE(run.Status == 0 || run.Status == 1) << run.Status << run.Err;
        // A refusal has to be complete: no part of the output, and one line with the reason.
        if (run.Status == 1) {
            EXPECT_EQ(run.Out, "");
            EXPECT_EQ(run.Err.rfind("tulve-cli: ", 0), 0u) << run.Err;
            EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        }
    }
}

TEST(GuardedMain, AnyExceptionIsOneLineAndExitOne)
{
    struct Case
    {
        const char* name;
        std::function<int()> body;
        int status;
        std::string message;
    };
    // The lambdas that only throw need "-> int", since they would otherwise return void and not
    // fit the function type. The cases go from a status passed through unchanged, over exceptions
    // whose text is used, to a thrown int that has no text at all.
    const Case cases[] = {
        {"a normal end", [] { return 2; }, 2, ""},
        {"a library's error",
         []() -> int { throw std::overflow_error("Error in function f: Overflow Error"); }, 1,
         "tulve-cli: the run could not be completed: Error in function f: Overflow Error\n"},
        {"a reason over two lines", []() -> int { throw std::runtime_error("one\ntwo"); }, 1,
         "tulve-cli: the run could not be completed: one\\x0Atwo\n"},
        {"memory running out", []() -> int { throw std::bad_alloc(); }, 1,
         "tulve-cli: out of memory: the design is too large for this computer\n"},
        {"not an exception", []() -> int { throw 42; }, 1,
         "tulve-cli: the run could not be completed: an unexpected error\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream errors;
        // The messages go to the stream that is passed in, so they can be compared whole, with the
        // escaped line break and the final newline.
        EXPECT_EQ(RunGuardedMain(c.body, errors), c.status);
        EXPECT_EQ(errors.str(), c.message);
    }
}

TEST_F(Cli, UncertaintyTableFollowsTheUnchangedReport)
{
    const Outcome plain = Call("'" + kLakeLead + "'");
    const Outcome run = Call("--uncertainty '" + kLakeLead + "'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    // This must stop the test on failure: cutting the table out below would throw if the output
    // were shorter than the plain report.
    ASSERT_EQ(run.Out.substr(0, plain.Out.size()), plain.Out);
    const std::string table = run.Out.substr(plain.Out.size());
    // The Measurement row can be checked by hand with the mean of 41.18417: 2 x 2.8682494 / mean
    // is 13.93 %, and the limits 2.309334 and 3.8925221 give 11.21 % and 18.90 % in the same way.
    // With k = 2.0434812 for 29.58 degrees of freedom in place of 2, the result is 14.23 %.
    for (const char* piece :
         {" UNCERTAINTY STATEMENT (95% confidence", " CLASSICAL ANOVA: Mean = 41.18417",
          " Measurement  2.8682494     Graybill-Wang MLS sum  2.309334      3.8925221     "
          "13.928893     11.214668     18.903002     29.582688     2.0434812     14.231715\n",
          " (nu_eff, k and the t-based figure from the robust mean squares: an approximation)",
          "bootstrap BCa", "bootstrap percentile", "2000 resamples of whole sites, seed 1;"})
        EXPECT_NE(table.find(piece), std::string::npos) << piece << "\n" << table;
    EXPECT_EQ(table.find("LOG-SCALE"), std::string::npos);

    // --log is enough to ask for a statement. With 0 resamples the robust block has no intervals,
    // and the text has to say so instead of leaving a gap.
    const Outcome log = Call("--log --bootstrap 0 '" + kLakeLead + "'");
    EXPECT_EQ(log.Status, 0) << log.Err;
    EXPECT_NE(log.Out.find(" LOG-SCALE UNCERTAINTY STATEMENT"), std::string::npos) << log.Out;
    EXPECT_NE(log.Out.find("geometric mean (GM) = "), std::string::npos);
    EXPECT_NE(log.Out.find("No bootstrap: the robust block has no confidence intervals."),
              std::string::npos);
}

// The acceptance test of the bootstrap from the outside: byte for byte the
// same statement on one thread and on every core, and the seed matters.
TEST_F(Cli, SameSeedSameStatementOnOneThreadAndOnAllCores)
{
    const std::string file = " '" + kLakeLead + "'";
    // The random draws may depend on the seed alone, not on how the resamples are shared out among
    // threads or which thread ends first. One thread gives the reference that the other runs must
    // reproduce.
    const Outcome one = Call("--uncertainty --log --seed 42 --threads 1" + file);
    EXPECT_EQ(one.Status, 0) << one.Err;
    EXPECT_EQ(Call("--uncertainty --log --seed 42" + file).Out, one.Out);
    EXPECT_NE(one.Out.find("seed 42;"), std::string::npos);
    EXPECT_NE(Call("--uncertainty --log --seed 43" + file).Out, one.Out);
    // JSON is compared as well, with a thread count that does not divide the default 2000
    // resamples evenly.
    EXPECT_EQ(Call("--uncertainty --log --seed 42 --threads 1 --format json" + file).Out,
              Call("--uncertainty --log --seed 42 --threads 3 --format json" + file).Out);
}

TEST_F(Cli, JsonAndCsvAddTheStatementWithoutChangingTheRest)
{
    const Outcome plainJson = Call("--format json '" + kLakeLead + "'");
    const std::string version =
        "{\n  \"format_version\": " + std::to_string(kResultsJsonVersion) + ",\n";
    EXPECT_EQ(plainJson.Out.rfind(version, 0), 0u) << plainJson.Out;
    const Outcome json =
        Call("--format json --uncertainty --log --bootstrap 200 '" + kLakeLead + "'");
    EXPECT_EQ(json.Status, 0) << json.Err;
    EXPECT_EQ(json.Out.rfind(version, 0), 0u) << json.Out;
    // Everything of the document without a statement is still there, in its place.
    const std::string designed = plainJson.Out.substr(1, plainJson.Out.size() - 4);
    // The plain document is searched for without its opening brace and its last three characters,
    // the closing brace between two line ends, because the larger document goes on with further
    // keys at that point.
    EXPECT_NE(json.Out.find(designed), std::string::npos);
    // The 12 jackknife groups are the 12 sites of the survey, as whole sites are what is
    // resampled. The numbers are cut short so that their last digits may vary.
    for (const char* piece :
         {"\"uncertainty\": {\n    \"scale\": \"linear\"",
          "\"log_uncertainty\": {\n    \"scale\": \"log\"",
          "{\"method\": \"graybill_wang_mls_sum\", \"lower\": 2.30933",
          "\"method\": \"exact_chi_square\"", "\"method\": \"mls_difference\"",
          "\"method\": \"bootstrap_bca\"", "\"method\": \"bootstrap_percentile\"",
          "\"coverage_factor\": 2.04348",
          "\"resamples\": 200, \"seed\": 1, \"jackknife_groups\": 12", "\"geometric_mean\": 39.85",
          "\"uncertainty_k2\": null"})
        EXPECT_NE(json.Out.find(piece), std::string::npos) << piece << "\n" << json.Out;

    const Outcome plainCsv = Call("--format csv '" + kLakeLead + "'");
    const Outcome csv =
        Call("--format csv --uncertainty --log --bootstrap 200 '" + kLakeLead + "'");
    EXPECT_EQ(csv.Status, 0) << csv.Err;
    std::istringstream plainLines(plainCsv.Out);
    std::istringstream lines(csv.Out);
    std::string plainLine;
    std::string line;
    // Each designed line keeps its fields and gains the statement's.
    while (std::getline(plainLines, plainLine)) {
        // Stops when the longer output runs out of lines; otherwise the loop would go on comparing
        // with the previous one.
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line.rfind(plainLine + ",", 0), 0u) << line;
    }
    EXPECT_NE(csv.Out.find("classical,Sampling,41.18417,"), std::string::npos);
    EXPECT_NE(csv.Out.find(",linear,41.18417,,2.5550313,no,mls_difference,1.8962631,3.66384,"),
              std::string::npos)
        << csv.Out;
    // Then the rows that have no designed row: the classical Measurement
    // level, the robust percentile intervals and the log-scale statement.
    EXPECT_NE(csv.Out.find("\nclassical,Measurement,,,,,,,,linear,"), std::string::npos);
    EXPECT_NE(csv.Out.find(",bootstrap_percentile,"), std::string::npos);
    EXPECT_NE(csv.Out.find("\nrobust,Measurement,,,,,,,,log,"), std::string::npos);
    const std::size_t header = csv.Out.find('\n');
    const std::string headerLine = csv.Out.substr(0, header);
    // Rows without a designed part fill those columns with empty fields, so each line must have as
    // many commas as the header. The plain count works as long as no field contains a comma of its
    // own.
    const auto columns = std::count(headerLine.begin(), headerLine.end(), ',');
    std::istringstream all(csv.Out);
    while (std::getline(all, line))
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), columns) << line;
}

// MS_S 0.8 % above MS_A: t at 0.975 for the Sampling nu_eff of 3e-4 lies
// beyond the largest double. The statement withholds k instead of aborting.
TEST_F(Cli, TooFewDegreesWithholdTheCoverageFactorInEveryFormat)
{
    const auto file = Fixture("survey.prj", "8\n2\n2\n"
                                            "S1 96.2 94.5 100.0 102.6\nS2 99.0 99.5 103.2 96.7\n"
                                            "S3 102.2 103.9 103.3 102.9\nS4 95.1 98.6 97.9 103.6\n"
                                            "S5 91.3 100.7 92.1 103.3\nS6 97.5 100.3 104.7 108.5\n"
                                            "S7 95.1 100.6 90.4 99.1\nS8 96.6 103.3 99.5 100.5\n");
    const std::string path = "'" + file.string() + "'";
    const Outcome json = Call("--format json --uncertainty --log --bootstrap 0 " + path);
    ASSERT_EQ(json.Status, 0) << json.Err;
    const auto sampling = json.Out.find("\"standard_deviation\": 0.2417");
    ASSERT_NE(sampling, std::string::npos) << json.Out;
    // Cuts out the one level that starts at this standard deviation, so that the nulls looked for
    // below cannot come from another level. The closing brace is searched from range_upper on,
    // which steps over braces that close nested objects before it.
    const std::string level = json.Out.substr(
        sampling, json.Out.find('}', json.Out.find("range_upper", sampling)) - sampling);
    // The tiny number of degrees is still shown; only the two figures derived from it, the factor
    // and the uncertainty based on it, are withheld.
    EXPECT_NE(level.find("\"degrees_of_freedom\": 0.00031"), std::string::npos) << level;
    EXPECT_NE(level.find("\"coverage_factor\": null"), std::string::npos) << level;
    EXPECT_NE(level.find("\"uncertainty_t\": null"), std::string::npos) << level;
    EXPECT_NE(json.Out.find("\"Sampling: \u03bd_eff = 0.00031, too few effective degrees of "
                            "freedom for a t-based coverage factor (classical)"),
              std::string::npos);

    const Outcome csv = Call("--format csv --uncertainty --bootstrap 0 " + path);
    ASSERT_EQ(csv.Status, 0) << csv.Err;
    const auto row = csv.Out.find("\nclassical,Sampling,");
    // Takes the row without the line breaks on either side. If the row were missing, npos + 1
    // would wrap to 0 and the header would be taken, which then fails the check below.
    const std::string line = csv.Out.substr(row + 1, csv.Out.find('\n', row + 1) - row - 1);
    // degrees_of_freedom, then empty coverage_factor and uncertainty_t.
    EXPECT_NE(line.find(",0.00031026555,,,no,"), std::string::npos) << line;

    const Outcome text = Call("--uncertainty --bootstrap 0 " + path);
    EXPECT_EQ(text.Status, 0) << text.Err;
    EXPECT_NE(text.Out.find(" Warning: Sampling: \u03bd_eff = 0.00031"), std::string::npos);
}

// What a report needs: the unit, the expanded uncertainty in it, the
// sentence to quote and the fitness verdicts, in every format.
TEST_F(Cli, UnitAndTargetReachEveryFormat)
{
    // One set of arguments serves all three formats, so a difference between them comes from the
    // output and not from the calculation asked for.
    const std::string args = "--uncertainty --unit mg/kg --target 20 --bootstrap 200 '" +
                             std::string(TULVE_EXAMPLES_DIR "/soil-copper-40x2x2.prj") + "'";
    const Outcome json = Call("--format json " + args);
    ASSERT_EQ(json.Status, 0) << json.Err;
    // An uncertainty of 180 % is far above the target of 20 %, so the target is not met. The
    // quoted sentence is rounded for reading, while the fields beside it keep their digits.
    for (const char* piece : {
             "\"unit\": \"mg/kg\"",
             "\"expanded_uncertainty_k2\": 87.282",
             "\"statement_text\": {\"classical\": \"Measurement uncertainty (classical): "
             "U\u2032 = 180 % (95 % CI 160 % to 220 %), k = 2; with k = 1.99 from \u03bd_eff = "
             "93, U\u2032 = 180 %; mean 47 \u00b1 87 mg/kg (k = 2).",
             "\"fitness_for_purpose\": {\"classical\": {\"measurement_share\": 0.42",
             "\"met\": false, \"met_at_upper_limit\": false, \"target\": 20, \"target_met\": "
             "false",
             // The robust block: recommended BCa first, then the percentile interval.
             "\"intervals\": [{\"method\": \"bootstrap_bca\"",
         })
        EXPECT_NE(json.Out.find(piece), std::string::npos) << piece;

    const Outcome csv = Call("--format csv " + args);
    ASSERT_EQ(csv.Status, 0) << csv.Err;
    const std::string header = csv.Out.substr(0, csv.Out.find('\n'));
    EXPECT_NE(header.find(",unit,expanded_uncertainty_k2,expanded_uncertainty_t,"
                          "interval_one_sided,measurement_share,measurement_share_upper,"
                          "sampling_share_of_measurement,fitness_met,"
                          "fitness_met_at_upper_limit,target,target_met,"
                          "target_met_at_upper_limit"),
              std::string::npos)
        << header;
    // The fields follow the header's order: unit, uncertainty with k = 2, uncertainty with the
    // t-based k, one-sided or not. The two figures fit the k = 1.99 of the sentence: 2 x 86.663907
    // / 87.282793 is 1.986.
    EXPECT_NE(csv.Out.find(",mg/kg,87.282793,86.663907,no,"), std::string::npos) << csv.Out;

    const Outcome text = Call(args);
    ASSERT_EQ(text.Status, 0) << text.Err;
    EXPECT_NE(text.Out.find(" Measurement  U = 2 s = 87.282793 mg/kg, U_t = k s = 86.663907 "
                            "mg/kg\n"),
              std::string::npos);
    EXPECT_NE(text.Out.find("target U\u2032 \u2264 20 %: not met"), std::string::npos);
}

TEST_F(Cli, LogScaleRefusesValuesNotAboveZeroNamingTheCell)
{
    // Site B holds two values without a logarithm, -6 and 0. The message names the first in
    // reading order: the second value of the row is sample 1, analysis 2.
    const auto file = Fixture("negative.prj", "2\n2\n2\nA 1 2 3 4\nB 5 -6 0 8\n");
    for (const char* format : {"report", "json", "csv"}) {
        SCOPED_TRACE(format);
        const Outcome run =
            Call("--log --format " + std::string(format) + " '" + file.string() + "'");
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Out, "") << "no partial output";
        EXPECT_NE(run.Err.find("negative.prj: The log-scale statement needs values above 0, but "
                               "site 2 (\"B\"), sample 1, analysis 2 holds -6.\n"),
                  std::string::npos)
            << run.Err;
    }
    // Only the logarithm rules the values out; the linear statement works with negative values and
    // zeros.
    EXPECT_EQ(Call("--uncertainty '" + file.string() + "'").Status, 0) << "the values are fine";
}

#ifdef TULVE_CLI_HAS_CHART
TEST_F(Cli, ChartIsWrittenBesidesTheReport)
{
    struct Case
    {
        const char* file;
        std::string signature;
    };
    // The file type follows from the extension, in capitals too, as "pie.BMP" shows. The first
    // bytes of the file prove that the content really has that format and not just the name.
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
    // The German locale writes a decimal comma, which would show in the chart's labels if the
    // program took its number format from the environment.
    const char* locales[] = {"LC_ALL=C", "LC_ALL=de_DE.UTF-8"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(locales[i]);
        const auto chart = m_dir / "pie.svg";
        const Outcome run = Call("--chart '" + chart.string() + "' '" + kWorked + "'", locales[i]);
        EXPECT_EQ(run.Status, 0) << run.Err;
        charts[i] = ReadFile(chart);
    }
    // An SVG file holds its labels as text, so they can be searched for. The slice is what the
    // measurement share leaves: 100 - 4.3902431 rounds to 95.61.
    EXPECT_NE(charts[0].find("95.61 %"), std::string::npos);
    EXPECT_EQ(charts[0], charts[1]);
}

// The report goes to standard output unchanged; the plot is the same file
// whatever the shell's locale.
TEST_F(Cli, PlotIsWrittenBesidesTheUnchangedReport)
{
    // This string already contains its quotes, so it is put into the commands below as it is.
    const std::string nitrate = "'" TULVE_TEST_DATA_DIR "/nitrate-8x2x2.prj'";
    const std::string report = Call(nitrate).Out;
    struct Case
    {
        const char* file;
        std::string signature;
    };
    const Case cases[] = {{"plot.png", "\x89PNG"}, {"plot.BMP", "BM"}, {"plot.svg", "<?xml"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto plot = m_dir / c.file;
        const Outcome run = Call("--plot '" + plot.string() + "' " + nitrate);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        EXPECT_EQ(run.Out, report);
        EXPECT_EQ(ReadFile(plot).substr(0, c.signature.size()), c.signature);
    }
    std::string plots[2];
    const char* locales[] = {"LC_ALL=C", "LC_ALL=de_DE.UTF-8"};
    for (int i = 0; i < 2; ++i) {
        // Both runs write to the same path, so the locale is the only thing that differs between
        // them; the content is read before the second run replaces it.
        const auto plot = m_dir / "plot.svg";
        EXPECT_EQ(Call("--plot '" + plot.string() + "' " + nitrate, locales[i]).Status, 0);
        plots[i] = ReadFile(plot);
    }
    // Four digits without a thousands separator, which a German locale would add.
    EXPECT_NE(plots[0].find(">4000<"), std::string::npos) << "an axis label";
    EXPECT_EQ(plots[0], plots[1]);

    // A wrong extension can be seen from the arguments alone and is therefore wrong usage, with
    // status 2. A missing folder shows only when the file is to be written and is a failed run,
    // with status 1 and no report.
    const Outcome gif = Call("--plot plot.gif " + nitrate);
    EXPECT_EQ(gif.Status, 2);
    EXPECT_EQ(gif.Err, "tulve-cli: --plot writes .bmp, .png or .svg files, not \"plot.gif\"\n"
                       "Try 'tulve-cli --help' for more information.\n");
    const Outcome lost =
        Call("--plot '" + (m_dir / "no-folder" / "p.svg").string() + "' " + nitrate);
    EXPECT_EQ(lost.Status, 1);
    EXPECT_EQ(lost.Out, "");
    EXPECT_NE(lost.Err.find("No such file or directory"), std::string::npos) << lost.Err;
}

TEST_F(Cli, SpreadPlotAndTrendSayWhetherTheSpreadIsProportional)
{
    const std::string copper = "'" TULVE_EXAMPLES_DIR "/soil-copper-40x2x2.prj'";
    const auto plot = m_dir / "spread.svg";
    const Outcome run = Call("--spread-plot '" + plot.string() + "' " + copper);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, Call(copper).Out);
    const std::string svg = ReadFile(plot);
    EXPECT_NE(svg.find("Verdict: the spread grows in proportion"), std::string::npos);
    // The whole interval for the slope lies above 0, so the growth of the spread with
    // concentration is more than chance, which fits the verdict. The plot's 0.2594 is the rounded
    // form of the 0.2593567 in the JSON document.
    EXPECT_NE(svg.find("Sampling: slope 0.2594 [0.09007, 0.4286]"), std::string::npos);

    const Outcome json = Call("--format json --uncertainty --bootstrap 0 " + copper);
    EXPECT_EQ(json.Status, 0) << json.Err;
    EXPECT_NE(json.Out.find("    \"spread_trend\": {\n      \"sampling\": {\"slope\": 0.2593567"),
              std::string::npos)
        << json.Out;
    // The closing braces in the piece show that the trend is the last entry of the statement and
    // the statement the last of the document.
    EXPECT_NE(json.Out.find("\"verdict\": \"the spread grows in proportion to concentration: "
                            "the uncertainty factor F_U of the log-scale statement describes it "
                            "better\"\n    }\n  }\n}\n"),
              std::string::npos)
        << json.Out;
    // Values above 0 alone do not give a verdict: for this survey the trend is reported, but the
    // verdict stays null.
    const Outcome nitrate = Call("--format json --uncertainty --bootstrap 0 '" TULVE_TEST_DATA_DIR
                                 "/nitrate-8x2x2.prj'");
    EXPECT_NE(nitrate.Out.find("\"positive_data\": true,\n      \"verdict\": null\n"),
              std::string::npos);
    EXPECT_EQ(Call("--format json " + copper).Out.find("spread_trend"), std::string::npos)
        << "only with the statement";
}

TEST_F(Cli, UnwritableChartExitsOneAndKeepsWhatWasThere)
{
    struct Case
    {
        const char* name;
        // Puts something in the chart's place before the run. The path is passed in because the
        // folder is made anew for each case.
        std::function<bool(const std::filesystem::path&)> setUp; // false: not possible here
        std::string reason;
        bool reportPrinted = false; // the failure shows only once the chart is written
        std::string shell = {};
        std::string redirect = {};
        const char* file = "pie.svg";
    };
    namespace fs = std::filesystem;
    const auto chart = m_dir / "pie.svg";
    const std::string report = ReadFile(TULVE_TEST_DATA_DIR "/worked-2x2x2.report");
    // The reasons contain full paths that are put together here, before the loop recreates the
    // folder. They stay correct because SetUp derives the same name from the process id each time.
    const Case cases[] = {
        {"a missing folder", [](const fs::path&) { return true; },
         "Cannot write chart file " + (m_dir / "no-folder" / "pie.svg").string() +
             ": No such file or directory",
         false, "", "", "no-folder/pie.svg"},
        // Neither replaced nor waited on.
        {"a named pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
         "Cannot write chart file " + chart.string() + ": it is a named pipe, not a regular file"},
        {"a write-protected chart (0444)",
         [](const fs::path& p) {
             // The file must be written first and protected afterwards, since it could not be
             // opened for writing the other way round.
             std::ofstream(p) << "an old chart\n";
             return ::chmod(p.c_str(), 0444) == 0;
         },
         "Cannot write chart file " + chart.string() + ": " + chart.string() +
             " is write-protected"},
        {"a folder", [](const fs::path& p) { return fs::create_directory(p); },
         "Cannot write chart file " + chart.string() + ": it is a folder"},
        {"a link to /dev/full",
         [](const fs::path& p) {
             fs::create_symlink("/dev/full", p);
             return fs::is_character_file("/dev/full");
         },
         "Cannot write chart file " + chart.string() +
             ": it is a link to /dev/full, which is a device, not a regular file"},
        // Cut short at a few kilobytes, as on a full disk.
        {"a disk that fills up",
         [](const fs::path& p) {
             // The size limit applies to files and not to the pipe that carries the report, so the
             // report gets through and only the chart is cut off. The old chart must still be
             // there whole, which means the new one may replace it only once it is complete.
             std::ofstream(p) << "an old chart\n";
             return true;
         },
         "Cannot write chart file " + chart.string() + ": File too large", true,
         "trap '' XFSZ; ulimit -f 8;"},
        // Standard output fails first: the chart is not even begun.
        {"standard output on a full disk",
         [](const fs::path& p) {
             // The old chart is there to show that a failed report leaves it untouched.
             std::ofstream(p) << "an old chart\n";
             return fs::is_character_file("/dev/full");
         },
         "cannot write to standard output: No space left on device", false, "", ">/dev/full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Most cases use the same file name, so a pipe, folder or protected file left by one would
        // spoil the next.
        TearDown();
        SetUp();
        const fs::path target = m_dir / c.file;
        // Not every system has /dev/full or allows pipes in its temporary folder. Such a case is
        // left out with a note, so the others still count.
        if (!c.setUp(target)) {
            std::cout << "[ SKIPPED  ] " << c.name << ": cannot be set up here\n";
            continue;
        }
        // Looks at a link itself and not at its target, so the check after the run notices a link
        // that was replaced by a regular file. For the missing folder the type is "not found", and
        // it has to stay that.
        const fs::file_type type = fs::symlink_status(target).type();
        const bool regular = type == fs::file_type::regular;
        // Only regular files are read: opening the pipe would wait for a writer that does not
        // come.
        const std::string before = regular ? ReadFile(target) : std::string();
        const auto mode = fs::symlink_status(target).permissions();
        const Outcome run =
            Call("--chart '" + target.string() + "' '" + kWorked + "'", c.shell, c.redirect);
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, "tulve-cli: " + c.reason + "\n");
        EXPECT_EQ(run.Out, c.reportPrinted ? report : "");
        EXPECT_EQ(fs::symlink_status(target).type(), type);
        EXPECT_EQ(fs::symlink_status(target).permissions(), mode);
        if (regular) {
            EXPECT_EQ(ReadFile(target), before);
        }
        // A save that failed midway must also clear away its temporary file, which is known by
        // this part of its name.
        for (const auto& entry : fs::directory_iterator(m_dir))
            EXPECT_EQ(entry.path().filename().string().find(".tulve-save-"), std::string::npos)
                << entry.path();
    }

    const Outcome gif = Call("--chart pie.gif '" + kWorked + "'");
    EXPECT_EQ(gif.Status, 2);
    // A usage error like any other: with the way to the help.
    EXPECT_EQ(gif.Err, "tulve-cli: --chart writes .bmp, .png or .svg files, not \"pie.gif\"\n"
                       "Try 'tulve-cli --help' for more information.\n");
    EXPECT_EQ(gif.Out, "");
}

TEST_F(Cli, StatementPdfHoldsTheStatementAsText)
{
    // The option implies --uncertainty: standard output is the same either way.
    const auto pdf = m_dir / "statement.pdf";
    // Units are refused without a statement, so a run that accepts --unit here has taken the PDF
    // option as a request for one.
    const Outcome run = Call("--bootstrap 200 --log --unit mg/kg --statement-pdf '" + pdf.string() +
                             "' '" + kLakeLead + "'");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out,
              Call("--bootstrap 200 --log --unit mg/kg --uncertainty '" + kLakeLead + "'").Out);
    EXPECT_EQ(ReadFile(pdf).substr(0, 5), "%PDF-");

    // Real text, not a picture: a text extractor finds the statement's words.
    const auto text = m_dir / "statement.txt";
    // Needs pdftotext on the search path. The test stops if it fails, because the text file read
    // next would be missing or incomplete.
    ASSERT_EQ(std::system(("pdftotext '" + pdf.string() + "' '" + text.string() + "'").c_str()), 0)
        << "pdftotext (poppler-utils) is needed";
    const std::string words = ReadFile(text);
    for (const char* expected :
         {"Uncertainty Statement", "Design: 12 sites × 3 samples × 2 analyses", "Measurement",
          "Graybill-Wang MLS sum", "Whiskers", "seed 1;", "on the log scale", "geometric mean (GM)",
          "Warnings"})
        EXPECT_NE(words.find(expected), std::string::npos) << expected;

    // A PDF that cannot be written fails the run and names the file.
    const auto nowhere = m_dir / "no-folder" / "statement.pdf";
    // Without resamples the run is quick, and the PDF is all that can fail.
    const Outcome failed =
        Call("--bootstrap 0 --statement-pdf '" + nowhere.string() + "' '" + kWorked + "'");
    EXPECT_EQ(failed.Status, 1);
    EXPECT_NE(failed.Err.find(nowhere.string()), std::string::npos) << failed.Err;
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}
#endif

TEST(CliOptions, ParsesEveryOption)
{
    std::string error;
    // Covers both ways to give a value, separate and joined by "=". After "--" nothing counts as
    // an option any more, which is how a project file starting with a dash can be named.
    const auto options = ParseCliOptions(
        {"--factor", "2", "--format=json", "--chart", "pie.png", "--", "-odd.prj"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->OutlierFactor, 2.0);
    EXPECT_EQ(options->Format, OutputFormat::Json);
    EXPECT_EQ(options->ChartFile, "pie.png");
    EXPECT_EQ(options->ProjectFile, "-odd.prj");
    EXPECT_TRUE(ParseCliOptions({"--factor", "0", "x.prj"}, error)) << "0 is allowed";
    EXPECT_FALSE(options->Uncertainty);
    // Not given is different from 0: an unset count leaves the choice to the program, while 0, as
    // below, asks for no bootstrap.
    EXPECT_FALSE(options->Resamples);

    const auto statement = ParseCliOptions({"--uncertainty", "--log", "--bootstrap=0", "--seed",
                                            "18446744073709551615", "--threads", "2", "x.prj"},
                                           error);
    ASSERT_TRUE(statement) << error;
    EXPECT_TRUE(statement->Uncertainty);
    EXPECT_TRUE(statement->LogScale);
    EXPECT_EQ(statement->Resamples, 0);
    // The largest 64-bit number must arrive exactly, which rules out reading the seed as a signed
    // integer or through a double.
    EXPECT_EQ(statement->Seed, UINT64_MAX);
    EXPECT_EQ(statement->Threads, 2);
    EXPECT_EQ(statement->Unit, "");
    EXPECT_FALSE(statement->Target);

    const auto report =
        ParseCliOptions({"--uncertainty", "--unit=mg/kg", "--target", "12.5", "x.prj"}, error);
    ASSERT_TRUE(report) << error;
    EXPECT_EQ(report->Unit, "mg/kg");
    EXPECT_EQ(report->Target, 12.5);

    const auto pdf = ParseCliOptions({"--statement-pdf=s.pdf", "--seed", "3", "x.prj"}, error);
    ASSERT_TRUE(pdf) << error;
    EXPECT_EQ(pdf->StatementPdfFile, "s.pdf");
    EXPECT_TRUE(pdf->Uncertainty);
    // An "=" with nothing after it counts as a missing name, not as a request to write no file.
    EXPECT_FALSE(ParseCliOptions({"--statement-pdf=", "x.prj"}, error));
    EXPECT_EQ(error, "--statement-pdf needs a file name");
}

TEST(CliOptions, HelpListsEveryOptionOfTheTableWithItsValue)
{
    const std::string usage = CliUsage();
    // Walks the table of options itself, so a new option is checked without a change to this test.
    for (const CliOption& option : CliOptionTable()) {
        SCOPED_TRACE(std::string(option.Name));
        for (const CliHelpRow& row : option.Help) {
            // The line break and indent tie the match to the start of a help line, and the blank
            // added in the search keeps an option from being found as the beginning of a longer
            // one.
            std::string label = "\n  " + std::string(option.Name);
            if (!row.Argument.empty())
                label += " " + std::string(row.Argument);
            EXPECT_NE(usage.find(label + " "), std::string::npos);
        }
        // Options that answer alone, like the help, are left out here because they do not combine
        // with the others in the synopsis.
        if (!option.AnswersAlone) {
            std::string synopsis = "[" + std::string(option.Name);
            if (option.TakesValue())
                synopsis += " " + std::string(option.Synopsis);
            EXPECT_NE(usage.find(synopsis + "]"), std::string::npos);
        }
        // A value option accepts "--name=VALUE" as well; a flag refuses it.
        std::string error;
        const std::string joined = std::string(option.Name) + "=1";
        // The value 1 does not suit each option, so a refusal of the value also counts as
        // accepting the form: "--format=1" may fail, but not as an unknown option. A flag such as
        // --log has to fail with exactly that message.
        EXPECT_EQ(ParseCliOptions({joined, "--uncertainty", "x.prj"}, error).has_value() ||
                      error.rfind("unknown option", 0) != 0,
                  option.TakesValue())
            << error;
    }
    // No line of the help is wider than a terminal.
    std::istringstream lines(usage);
    // The length is counted in bytes, so a character outside ASCII would count more than once.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 88u) << line;
}

} // namespace
} // namespace tulve
