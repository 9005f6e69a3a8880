// The checks made before a file is read: what each refuses, and the two
// wordings of a refusal (the whole sentence, and the clause a caller words its
// own sentence around).

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/InputFile.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Names its folder after the random seed and the running test, so that tests of this class do not
// share one.
class InputFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir =
            fs::temp_directory_path() /
            ("tulve-input-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
};

TEST_F(InputFileTest, RefusalsCarryTheSentenceAndTheBareReason)
{
    const fs::path regular = m_dir / "survey.prj";
    std::ofstream(regular) << "2 2 2\n";
    // Never created. The path must pass CheckRegularFile all the same, since a missing file is
    // reported when it is opened, with the system's wording.
    const fs::path missing = m_dir / "missing.prj";
    struct Case
    {
        const char* name;
        fs::path path;
        std::string checkReason; // empty: CheckRegularFile lets it through
        std::string openReason;  // empty: OpenInputFile opens it
    };
    // A vector and not an array, because the pipe row can only be added once the pipe has been
    // made.
    std::vector<Case> cases = {
        {"a regular file", regular, "", ""},
        {"a folder", m_dir, "it is a folder, not a file", "it is a folder, not a file"},
        {"a missing file", missing, "", "No such file or directory"},
    };
#ifndef _WIN32
    const fs::path pipe = m_dir / "pipe";
    // Where no pipe can be made, the row is left out and the others still run.
    if (::mkfifo(pipe.c_str(), 0600) == 0)
        cases.push_back({"a named pipe", pipe, "it is a named pipe, not a regular file", ""});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tulve::Expected<void> checked = tulve::CheckRegularFile(c.path);
        if (c.checkReason.empty()) {
            EXPECT_TRUE(checked) << checked.error().Message;
        } else {
            // The error is read below, and it exists only when the check refused.
            ASSERT_FALSE(checked);
            EXPECT_EQ(checked.error().Reason, c.checkReason);
            EXPECT_EQ(checked.error().Message,
                      "Cannot open " + c.path.string() + ": " + c.checkReason + ".");
            // The path is also carried by itself, so that a caller can build its own sentence from
            // File and Reason.
            EXPECT_EQ(checked.error().File, c.path.string());
        }
        if (!checked)
            continue; // a pipe would wait for a writer
        // A fresh stream for each row, so that an open file or an error state does not carry over
        // to the next.
        std::ifstream in;
        const tulve::Expected<void> opened = tulve::OpenInputFile(c.path, in);
        if (c.openReason.empty()) {
            EXPECT_TRUE(opened) << opened.error().Message;
            EXPECT_TRUE(in.is_open());
        } else {
            ASSERT_FALSE(opened);
            // The system's reason arrives here in the same two forms as a refusal of the check:
            // bare, and within the sentence.
            EXPECT_EQ(opened.error().Reason, c.openReason);
            EXPECT_EQ(opened.error().Message,
                      "Cannot open " + c.path.string() + ": " + c.openReason + ".");
        }
    }
}

} // namespace
