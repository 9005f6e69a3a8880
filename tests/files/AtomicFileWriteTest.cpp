#include "files/AtomicFileWrite.h"
#include "files/ProjectFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace tulve {
namespace {

class AtomicFileWrite : public testing::Test
{
protected:
    void SetUp() override
    {
        m_dir =
            std::filesystem::temp_directory_path() / ("tulve-atomic-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    static std::string Contents(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path m_dir;
};

TEST_F(AtomicFileWrite, ReplacesTheFileWhole)
{
    const auto path = m_dir / "survey.prj";
    std::ofstream(path) << "old contents that are longer than the new ones\n";
    NestedDataset d;
    d.Resize(2, 2, 2);
    ASSERT_FALSE(WriteProjectFile(path, d, {2, 2, 2}));
    EXPECT_EQ(Contents(path), "2\n2\n2\n- 0 0 0 0 \n- 0 0 0 0 \n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1)
        << "no temporary file is left behind";
}

TEST_F(AtomicFileWrite, FailedWriteLeavesTheOldFileIntact)
{
    const auto path = m_dir / "survey.prj";
    std::ofstream(path) << "precious\n";
    const WriteStatus status = WriteFileAtomically(path, [](std::ostream& out) {
        out << "half a fi";
        out.setstate(std::ios::badbit);
    });
    ASSERT_TRUE(status);
    EXPECT_EQ(status->Message.rfind("Cannot write " + path.string() + ": ", 0), 0u)
        << status->Message;
    EXPECT_EQ(Contents(path), "precious\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1);
}

TEST_F(AtomicFileWrite, UncreatableFileSaysWhy)
{
    const auto path = m_dir / "missing-folder" / "survey.prj";
    const WriteStatus status = WriteFileAtomically(path, [](std::ostream& out) { out << "x"; });
    ASSERT_TRUE(status);
    EXPECT_EQ(status->Message, "Cannot create " + path.string() + ": No such file or directory.");
    const WriteStatus folder = WriteFileAtomically(m_dir, [](std::ostream& out) { out << "x"; });
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->Message, "Cannot write " + m_dir.string() + ": it is a folder.");
}

} // namespace
} // namespace tulve
