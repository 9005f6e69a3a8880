// Reading a whole results file: its text with "\n" line ends, and the refusals
// of what is no results file.

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "files/ResultsFile.h"
#include "files/TokenCount.h"

namespace fs = std::filesystem;

namespace {

// Checks the reading of whole results files and the counting of tokens against real files on disk.
// The fixture gives each test a scratch folder, emptied before the body runs and deleted after it.
// Test bodies put exact bytes there through one helper, then pass the path to the function under
// test and compare the text, the error fields or the count.
class ResultsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir =
            fs::temp_directory_path() /
            ("tulve-results-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The name comes from the seed and the test name, so it can recur. Files left by a run
        // that died before TearDown must go first.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path Write(const std::string& name, const std::string& bytes)
    {
        const fs::path path = m_dir / name;
        // Binary mode keeps Windows from turning "\n" into "\r\n". The temporary stream closes at
        // the end of this statement, so the bytes are on disk before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path m_dir;
};

TEST_F(ResultsFileTest, WindowsLineEndsReadAsNewlinesAndEverythingElseStays)
{
    // Only a CR directly before LF is dropped: "a\r\r\n" loses its second CR and keeps the first.
    // The explicit length 5 carries the string past its NUL, where a plain literal would end.
    const struct
    {
        const char* Name;
        std::string Bytes;
        std::string Text;
    } cases[] = {
        {"empty", "", ""},
        {"CR LF", "a\r\nb\r\n", "a\nb\n"},
        {"a lone CR stays", "a\rb\r", "a\rb\r"},
        {"CR CR LF keeps the first CR", "a\r\r\n", "a\r\n"},
        {"UTF-8 and a NUL", std::string("\xc3\xa9\0x\n", 5), std::string("\xc3\xa9\0x\n", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const tulve::Expected<std::string> read = tulve::ReadResultsFile(Write("r.rsl", c.Bytes));
        ASSERT_TRUE(read) << read.error().Message;
        EXPECT_EQ(read.value(), c.Text);
    }
}

TEST_F(ResultsFileTest, WhatIsNoResultsFileIsRefusedWithItsReason)
{
    const fs::path missing = m_dir / "missing.rsl";
    const fs::path folder = m_dir / "folder.rsl";
    fs::create_directory(folder);
    const fs::path large = Write("large.rsl", "");
    // Growing an empty file fills it with zero bytes, so no large buffer is needed. One byte over
    // the limit must be refused, while the limit itself must be read.
    fs::resize_file(large, static_cast<std::uintmax_t>(tulve::kMaxResultsFileBytes) + 1);
    const fs::path limit = Write("limit.rsl", "");
    fs::resize_file(limit, static_cast<std::uintmax_t>(tulve::kMaxResultsFileBytes));

    struct Case
    {
        fs::path Path;
        const char* Reason;
    };
    std::vector<Case> cases = {
        {missing, "No such file or directory"},
        {folder, "it is a folder, not a file"},
        {large, "it is larger than 64 MiB, too large for a results file"},
    };
#ifndef _WIN32
    // Windows has no named pipe in a folder.
    const fs::path pipe = m_dir / "pipe.rsl";
    // Nothing ever writes to this pipe, so a reader that opened it in blocking mode would hang
    // here instead of failing.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    cases.push_back({pipe, "it is a named pipe, not a regular file"});
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path.string());
        const tulve::Expected<std::string> read = tulve::ReadResultsFile(c.Path);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().Reason, c.Reason);
        EXPECT_EQ(read.error().Message,
                  "Cannot read results file \"" + c.Path.string() + "\": " + c.Reason + ".");
        EXPECT_EQ(read.error().File, c.Path.string());
    }
    const tulve::Expected<std::string> atLimit = tulve::ReadResultsFile(limit);
    ASSERT_TRUE(atLimit);
    // Zero bytes hold no CR LF pair, so the text is as long as the file.
    EXPECT_EQ(atLimit.value().size(), static_cast<std::size_t>(tulve::kMaxResultsFileBytes));
}

TEST_F(ResultsFileTest, TokensAreCountedAsTheReadersSplitThem)
{
    const struct
    {
        const char* Name;
        std::string Bytes;
        long long Tokens;
    } cases[] = {
        {"empty", "", 0},
        {"blanks only", " \t\r\n\n", 0},
        {"one line", "CU-01 1.5 2", 3},
        {"Windows lines and runs of blanks", "a  b\r\n\tc\r\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(tulve::CountFileTokens(Write("t.txt", c.Bytes)), c.Tokens);
    }
    // A missing file counts as 0, just like an empty one, so the count alone can't tell them
    // apart.
    EXPECT_EQ(tulve::CountFileTokens(m_dir / "missing.txt"), 0);
}

} // namespace
