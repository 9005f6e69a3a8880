/*
 * Saves over files, links and other nodes in a scratch folder, mostly through the Save helper, and
 * then checks the returned status, the bytes at the target and whether a temporary file remains.
 * The fixture builds the folder before a test and deletes it afterwards; the table-driven tests
 * also call SetUp and TearDown by hand, so that a row never sees what the row before it left.
 * Process-wide state that a test changes, such as the file size limit or the umask, is put back
 * before the result is checked. What a platform or user cannot set up is skipped.
 */
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "files/AtomicFileWrite.h"
#include "files/ProjectFile.h"
#include "files/TemporaryFileRegistry.h"

#ifdef _WIN32
#include <process.h>
#else
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tulve {
namespace {

namespace fs = std::filesystem;

// Owns one scratch folder, named after the process id, so that test processes running side by side
// do not delete each other's files.
class AtomicFileWrite : public testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("tulve-atomic-" + std::to_string(::getpid()));
        // A run that crashed may have left a folder under the same process id. remove_all does not
        // mind a missing folder, so the first run passes here too.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_dir);
    }

    // Reads in binary, so that line ends are compared as they stand in the file. A file that
    // cannot be opened gives an empty string, which then fails the comparison with the text
    // expected.
    static std::string Contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void Put(const fs::path& path, const std::string& text, fs::perms mode = {})
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its mode is changed below.
        std::ofstream(path, std::ios::binary) << text;
        // The default, no bits at all, stands for "leave what the umask gave", so mode 0000 cannot
        // be asked for here.
        if (mode != fs::perms{})
            fs::permissions(path, mode);
    }

    // The default text is what the tables look for after a successful save. The writer holds the
    // text by reference, so it must run before this function returns.
    static Expected<void> Save(const fs::path& path, const std::string& text = "new\n")
    {
        return WriteFileAtomically(path, [&text](std::ostream& out) { out << text; });
    }

    // No temporary file of a save is left in the folder.
    ::testing::AssertionResult NoTemporaryLeft() const
    {
        // Looks at the top folder only, not at subfolders. The hyphen that ends the pattern
        // matters: the link cases plant entries named "survey.prj.tulve-save" on purpose, and
        // these must not count as leftovers.
        for (const auto& entry : fs::directory_iterator(m_dir))
            if (entry.path().filename().string().find(".tulve-save-") != std::string::npos)
                return ::testing::AssertionFailure() << entry.path() << " left behind";
        return ::testing::AssertionSuccess();
    }

    fs::path m_dir;
};

TEST_F(AtomicFileWrite, ReplacesTheFileWhole)
{
    const auto path = m_dir / "survey.prj";
    // Longer than the new text, so that a save that wrote over the old bytes without cutting the
    // file would leave a tail to be seen.
    Put(path, "old contents that are longer than the new ones\n");
    NestedDataset d;
    d.Resize(2, 2, 2);
    ASSERT_TRUE(WriteProjectFile(path, d, {2, 2, 2}));
    // Three header lines, then one line per site. A reference never set is written as "-", a value
    // never set as 0, and a blank follows the last value of a line.
    EXPECT_EQ(Contents(path), "2\n2\n2\n- 0 0 0 0 \n- 0 0 0 0 \n");
    // Counts the folder's entries: 1 is the project file itself, so a leftover under any name at
    // all would be noticed, not just one with the usual marker.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), {}), 1)
        << "no temporary file is left behind";
}

TEST_F(AtomicFileWrite, FailedWriteLeavesTheOldFileIntact)
{
    const auto path = m_dir / "survey.prj";
    Put(path, "precious\n");
    // The writer has no return value. The stream's state is its only way to report failure, so
    // badbit after partial output has to make the whole save fail.
    const Expected<void> status = WriteFileAtomically(path, [](std::ostream& out) {
        out << "half a fi";
        out.setstate(std::ios::badbit);
    });
    ASSERT_FALSE(status);
    // The stream failed without a system error behind it, so the message ends in a general clause
    // instead of the system's wording.
    EXPECT_EQ(status.error().Message,
              "Cannot write " + path.string() + ": the data could not be written.");
    EXPECT_EQ(Contents(path), "precious\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), {}), 1);
}

TEST_F(AtomicFileWrite, FullDiskSaysWhyAndLeavesTheOldFileIntact)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit to stand in for a full disk";
#else
    // A file size limit fails write(2) part way, as a full disk does.
    const auto path = m_dir / "survey.prj";
    Put(path, "precious\n");
    // The default action of SIGXFSZ ends the process. While it is ignored, the write that passes
    // the limit fails with EFBIG, which is the "File too large" expected below.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved = {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays, since an unprivileged process could
    // not raise it again afterwards.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // 100000 bytes against a limit of 4096 must fail part way. The status is kept and looked at
    // only after limit and signal are restored, because a failed ASSERT leaves the test at once
    // and later tests would run under the limit.
    const Expected<void> status = Save(path, std::string(100000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().Message, "Cannot write " + path.string() + ": File too large.");
    EXPECT_EQ(Contents(path), "precious\n");
    EXPECT_TRUE(NoTemporaryLeft());
#endif
}

TEST_F(AtomicFileWrite, UncreatableFileSaysWhy)
{
    // The parent folder is never made: a save reports a missing folder and does not create it.
    const auto path = m_dir / "missing-folder" / "survey.prj";
    const Expected<void> status = Save(path);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().Message,
              "Cannot write " + path.string() + ": No such file or directory.");
    // Reason is the bare clause, without the path in front and the period at the end that Message
    // adds.
    EXPECT_EQ(status.error().Reason, "No such file or directory");
    const Expected<void> folder = Save(m_dir);
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error().Message, "Cannot write " + m_dir.string() + ": it is a folder.");
    // This folder does not exist either, so the save fails as above. The point is how the path is
    // shown: the newline byte becomes the four characters \x0A, which keeps the message on one
    // line.
    const Expected<void> newline = Save(m_dir / "no\nsuch" / "x.prj");
    ASSERT_FALSE(newline);
    EXPECT_EQ(newline.error().Message.find('\n'), std::string::npos) << "one line";
    EXPECT_NE(newline.error().Message.find("no\\x0Asuch"), std::string::npos)
        << newline.error().Message;
}

TEST_F(AtomicFileWrite, FolderThatTakesNoNewFileIsRefusedNotWrittenInPlace)
{
#ifdef _WIN32
    GTEST_SKIP() << "a folder's read-only attribute does not keep new files out on Windows";
#else
    // Permission bits do not hold the superuser back, so the save would succeed and the refusal
    // could not be seen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser creates files in read-only folders";
    const auto locked = m_dir / "locked";
    fs::create_directory(locked);
    Put(locked / "survey.prj", "precious\n");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // The old file could still be opened for writing; it is the folder that takes no new entry.
    // Falling back to writing in place would succeed here, but would lose the old contents if it
    // broke off, so a refusal is expected.
    const Expected<void> refused = Save(locked / "survey.prj");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().Message, "Cannot write " + (locked / "survey.prj").string() +
                                           ": cannot create a file in " + locked.string() +
                                           " (Permission denied).");
    EXPECT_EQ(Contents(locked / "survey.prj"), "precious\n") << "not written in place";
#endif
}

TEST_F(AtomicFileWrite, LinksAreWrittenThroughAndOtherFilesRefused)
{
#ifdef _WIN32
    GTEST_SKIP() << "links, named pipes, sockets and device nodes are POSIX's; "
                    "WindowsTargetsAreRefused covers Windows' cases";
#else
    // Computed once, although the folder is rebuilt for each row: it comes back under the same
    // path, so this and the paths within the refusal texts stay right.
    const auto target = m_dir / "survey.prj";
    struct Case
    {
        const char* name;
        std::function<bool(const fs::path&)> setUp; // false: not possible here
        std::string refusal;                        // empty: the save succeeds
        // Runs after a refusal as well as after a success, and is left empty where the message
        // says enough.
        std::function<void(const fs::path&)> check;
    };
    // symlink_status looks at the entry itself and does not follow a link, so a link that was
    // replaced by a file shows up as regular.
    auto kind = [](const fs::path& p) { return fs::symlink_status(p).type(); };
    const Case cases[] = {
        {"a stale temporary name links to another file",
         [&](const fs::path& d) {
             Put(d / "victim.txt", "victim\n");
             // A save that simply opened this fixed name for its temporary data would write
             // through the link into victim.txt.
             fs::create_symlink("victim.txt", d / "survey.prj.tulve-save");
             return true;
         },
         "",
         [&](const fs::path& d) {
             EXPECT_EQ(Contents(d / "victim.txt"), "victim\n");
             EXPECT_EQ(kind(d / "survey.prj.tulve-save"), fs::file_type::symlink);
             EXPECT_EQ(kind(target), fs::file_type::regular);
         }},
        {"a stale temporary name is a folder",
         [&](const fs::path& d) { return fs::create_directory(d / "survey.prj.tulve-save"); }, "",
         [&](const fs::path& d) {
             EXPECT_EQ(kind(d / "survey.prj.tulve-save"), fs::file_type::directory);
         }},
        {"the file is a link",
         [&](const fs::path& d) {
             fs::create_directory(d / "data");
             Put(d / "data" / "real.prj", "old\n");
             // A relative link counts from the folder that holds it, not from the working
             // directory, so the save has to resolve it against the link's own parent.
             fs::create_symlink("data/real.prj", target);
             return true;
         },
         "",
         [&](const fs::path& d) {
             EXPECT_EQ(kind(target), fs::file_type::symlink) << "the link stays";
             EXPECT_EQ(Contents(d / "data" / "real.prj"), "new\n");
         }},
        {"the file is a chain of links, the last one dangling",
         [&](const fs::path& d) {
             // survey.prj leads to second, and second to real.prj, which does not exist yet. The
             // save must follow both steps, one absolute and one relative, and create the file at
             // the end.
             fs::create_symlink(d / "second", target);
             fs::create_symlink("real.prj", d / "second");
             return true;
         },
         "",
         [&](const fs::path& d) {
             EXPECT_EQ(kind(target), fs::file_type::symlink);
             EXPECT_EQ(Contents(d / "real.prj"), "new\n");
         }},
        {"the file is a link loop",
         [&](const fs::path& d) {
             // survey.prj and other point at each other, so no file is ever reached. The refusal
             // is the system's own wording for that error.
             fs::create_symlink("other", target);
             fs::create_symlink("survey.prj", d / "other");
             return true;
         },
         "Too many levels of symbolic links",
         {}},
        {"the file is a named pipe",
         [&](const fs::path&) { return ::mkfifo(target.c_str(), 0644) == 0; },
         "it is a named pipe, not a regular file",
         [&](const fs::path&) { EXPECT_EQ(kind(target), fs::file_type::fifo); }},
        {"the file links to a named pipe",
         [&](const fs::path& d) {
             // Opening a pipe to write waits for a reader, so the kind must be found out before
             // opening or the save would hang. The refusal names the far end, since that is what
             // is not a regular file.
             fs::create_symlink("pipe", target);
             return ::mkfifo((d / "pipe").c_str(), 0644) == 0;
         },
         "it is a link to " + (m_dir / "pipe").string() +
             ", which is a named pipe, not a regular file",
         [&](const fs::path& d) { EXPECT_EQ(kind(d / "pipe"), fs::file_type::fifo); }},
        {"the file is a socket",
         [&](const fs::path&) {
             // Binding makes the node in the file system, and closing the descriptor does not
             // remove it, so the save still finds a socket.
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address = {};
             address.sun_family = AF_UNIX;
             std::snprintf(address.sun_path, sizeof address.sun_path, "%s", target.c_str());
             const bool bound =
                 ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             ::close(s);
             return bound;
         },
         "it is a socket, not a regular file",
         {}},
        {"the file is a device like /dev/full",
         [&](const fs::path&) {
             // Making a device node usually takes superuser rights. For other users mknod fails,
             // the row's setUp returns false and the loop skips it.
             return ::mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
         },
         "it is a device, not a regular file",
         [&](const fs::path&) { EXPECT_EQ(kind(target), fs::file_type::character); }},
        {"the file is a folder",
         [&](const fs::path&) { return fs::create_directory(target); },
         "it is a folder",
         {}},
        // Judged by the owner's write bit, so that the superuser too leaves a
        // read-only file alone.
        {"the file is read-only (0444)",
         [&](const fs::path&) {
             Put(target, "old\n",
                 fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return true;
         },
         target.string() + " is write-protected",
         [&](const fs::path&) { EXPECT_EQ(Contents(target), "old\n"); }},
        {"the file is writable by its group only (0464)",
         [&](const fs::path&) {
             // The group may write but the owner may not, and the owner's bit alone decides: a
             // test for any write bit would let this file through.
             Put(target, "old\n",
                 fs::perms::owner_read | fs::perms::group_read | fs::perms::group_write |
                     fs::perms::others_read);
             return true;
         },
         target.string() + " is write-protected",
         [&](const fs::path&) { EXPECT_EQ(Contents(target), "old\n"); }},
        {"the file links to a read-only file",
         [&](const fs::path& d) {
             // The mode that counts is that of the file behind the link, so the refusal gives its
             // path and not the link's.
             Put(d / "real.prj", "old\n", fs::perms::owner_read);
             fs::create_symlink("real.prj", target);
             return true;
         },
         (m_dir / "real.prj").string() + " is write-protected",
         [&](const fs::path& d) {
             EXPECT_EQ(Contents(d / "real.prj"), "old\n");
             EXPECT_EQ(kind(target), fs::file_type::symlink);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // A row that cannot be prepared says so on the console and does not fail the test, so a
        // pass may cover fewer rows than the table has.
        if (!c.setUp(m_dir)) {
            std::cout << "[ SKIPPED  ] " << c.name << ": cannot be set up here\n";
            continue;
        }
        const Expected<void> status = Save(target);
        if (c.refusal.empty()) {
            // The streamed text is evaluated only when the expectation fails, so error() is not
            // asked of a save that succeeded.
            EXPECT_TRUE(status) << status.error().Message;
        } else {
            // ASSERT and not EXPECT, because the error read next exists only if the save failed.
            // It ends the whole test, so later rows do not run.
            ASSERT_FALSE(status);
            EXPECT_EQ(status.error().Message,
                      "Cannot write " + target.string() + ": " + c.refusal + ".");
        }
        if (c.check)
            c.check(m_dir);
        EXPECT_TRUE(NoTemporaryLeft());
    }
#endif
}

TEST_F(AtomicFileWrite, SaveEndedBySignalLeavesNoTemporaryFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no fork and no SIGHUP";
#else
    struct Case
    {
        int signal;
        bool ignored; // ignored before the handlers are installed, as by nohup
    };
    const Case cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGHUP, true}};
    const auto path = m_dir / "survey.prj";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.ignored ? ", ignored" : ""));
        Put(path, "precious\n");
        // The save runs in a child process, because the signal is meant to end the process that
        // receives it and must not take the test runner with it.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.ignored)
                std::signal(c.signal, SIG_IGN);
            // Comes after the signal may have been set to ignored, so that the last row can show
            // that installing the handlers leaves an ignored signal ignored.
            TemporaryFileRegistry::RemoveOnSignals();
            // Half the data written, as when the user presses Ctrl+C mid-save.
            const Expected<void> status = WriteFileAtomically(path, [&](std::ostream& out) {
                // The flush pushes the data out of the stream before the signal is raised, so that
                // the signal meets a temporary file that already has contents.
                out << std::string(100000, 'x') << std::flush;
                ::raise(c.signal);
                // Reached only if the signal was ignored. Its text at the end of the file proves
                // that the save went on to its end.
                out << "end\n";
            });
            ::_exit(status ? 0 : 3);
        }
        int status = 0;
        // Waits until the child has ended, so that the folder is looked at only when nothing can
        // change it any more.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (c.ignored) {
            // The child exits with 0 for a good save and 3 for a failed one, so a failed save is
            // told apart from a signal.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_EQ(Contents(path), std::string(100000, 'x') + "end\n");
        } else {
            // Ended by the signal itself, so that a shell sees how it ended.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
            EXPECT_EQ(Contents(path), "precious\n");
        }
        EXPECT_TRUE(NoTemporaryLeft());
    }
#endif
}

TEST_F(AtomicFileWrite, ExistingFileKeepsItsMode)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no permission bits but the read-only attribute";
#else
    // 0600 is narrower than a new file usually gets, and 0744 has an execute bit that a new file
    // never gets. Neither can come about by chance, so the mode must be taken over from the old
    // file.
    for (const fs::perms mode :
         {fs::perms::owner_read | fs::perms::owner_write,
          fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const auto path = m_dir / "survey.prj";
        Put(path, "old\n", mode);
        ASSERT_TRUE(Save(path));
        EXPECT_EQ(fs::status(path).permissions(), mode);
        EXPECT_EQ(Contents(path), "new\n");
    }
    // A new file gets what the umask leaves of read and write for all.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const auto fresh = m_dir / "fresh.prj";
    ASSERT_TRUE(Save(fresh));
    // The mask can only be read by setting it, hence the two umask calls above. With a mask of 022
    // this expects 0666 & ~022 = 0644.
    EXPECT_EQ(static_cast<mode_t>(fs::status(fresh).permissions()), 0666 & ~mask);
#endif
}

// What Windows has of the cases above: a folder, a read-only file and a
// device name in the file's place, each refused with the old file kept.
TEST_F(AtomicFileWrite, WindowsTargetsAreRefused)
{
#ifndef _WIN32
    GTEST_SKIP() << "Windows' own cases; LinksAreWrittenThroughAndOtherFilesRefused covers POSIX";
#else
    const auto target = m_dir / "survey.prj";
    struct Case
    {
        const char* name;
        // Held per row, since the device name is not a path within the scratch folder.
        fs::path path;
        std::function<void()> setUp;
        std::string refusal;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"the file is a folder", target, [&] { fs::create_directory(target); }, "it is a folder",
         [&] { EXPECT_TRUE(fs::is_directory(target)); }},
        {"the file is read-only", target, [&] { Put(target, "old\n", fs::perms::owner_read); },
         target.string() + " is write-protected", [&] { EXPECT_EQ(Contents(target), "old\n"); }},
        {"the name is the device NUL",
         fs::path("NUL"),
         [] {},
         "it is a device, not a regular file",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.setUp();
        const Expected<void> status = Save(c.path);
        // No row of this table may succeed, so there is no branch for an empty refusal as in the
        // POSIX table.
        ASSERT_FALSE(status);
        EXPECT_EQ(status.error().Message,
                  "Cannot write " + c.path.string() + ": " + c.refusal + ".");
        if (c.check)
            c.check();
        EXPECT_TRUE(NoTemporaryLeft());
        // Windows removes no read-only file, so the next SetUp could not.
        std::error_code ignored;
        // The overload with an error code does not throw, which matters for the NUL row, where no
        // file stands at the target.
        fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, ignored);
    }
#endif
}

} // namespace
} // namespace tulve
