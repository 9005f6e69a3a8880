// tulve-cli.exe run as a Windows user runs it: through cmd.exe, standard
// output read in binary mode, so that any CR LF it wrote would show.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "cli/ResultsJson.h"

namespace tulve {
namespace {

// Binary mode hands back the bytes as they lie on disk, CR LF included. A file that cannot be
// opened gives an empty string rather than an error.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Outcome
{
    // Stays -1 when the pipe cannot be opened, so a test expecting 0 or 1 fails instead of passing
    // by chance.
    int Status = -1;
    std::string Out;
    std::string Err;
};

// `arguments` are quoted for cmd.exe.
Outcome Call(const std::string& arguments)
{
    const std::filesystem::path err =
        std::filesystem::temp_directory_path() / "tulve-cli-win32-stderr.txt";
    // cmd.exe /c drops the outer quotes of the whole line.
    const std::string command = "\"\"" +
                                std::filesystem::path(TULVE_CLI).make_preferred().string() + "\" " +
                                arguments + " 2>\"" + err.string() + "\" <NUL\"";
    Outcome outcome;
    // Text mode would turn CR LF into LF while reading and hide the very bytes the tests look for.
    FILE* pipe = _popen(command.c_str(), "rb");
    if (pipe == nullptr)
        return outcome;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        outcome.Out.append(buffer, n);
    // Waits for the command to end, so the error file is complete before it is read and removed.
    outcome.Status = _pclose(pipe);
    outcome.Err = ReadFile(err);
    std::filesystem::remove(err);
    return outcome;
}

const std::string kWorked = TULVE_EXAMPLES_DIR "/worked-2x2x2.prj";

TEST(CliWin32, PrintsTheLinuxReportByteForByte)
{
    const Outcome run = Call("\"" + kWorked + "\"");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, ReadFile(TULVE_TEST_DATA_DIR "/worked-2x2x2.report"));
    EXPECT_EQ(run.Err, "");

    const Outcome json = Call("--format json \"" + kWorked + "\"");
    EXPECT_EQ(json.Status, 0) << json.Err;
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(json.Out.rfind(
                  "{\n  \"format_version\": " + std::to_string(kResultsJsonVersion) + ",\n", 0),
              0u)
        << json.Out;
    // The prefix covers just the opening lines; this covers the whole output.
    EXPECT_EQ(json.Out.find('\r'), std::string::npos);
}

TEST(CliWin32, AMissingProjectIsAnErrorNamingIt)
{
    const std::string missing =
        (std::filesystem::temp_directory_path() / "tulve-no-such-project.prj").string();
    const Outcome run = Call("\"" + missing + "\"");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("tulve-no-such-project.prj"), std::string::npos) << run.Err;
}

} // namespace
} // namespace tulve
