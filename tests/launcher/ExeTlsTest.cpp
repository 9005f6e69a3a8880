#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "launcher/ExeTls.h"

#ifdef _WIN32
#include <windows.h>
#include <process.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

namespace tulve {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The few POSIX calls of the cases below, so that they build on Windows too,
// where they are skipped.
void SetEnv(const char* name, const char* value)
{
#ifdef _WIN32
    _putenv_s(name, value);
#else
    ::setenv(name, value, 1);
#endif
}

void UnsetEnv(const char* name)
{
#ifdef _WIN32
    _putenv_s(name, "");
#else
    ::unsetenv(name);
#endif
}

long ProcessId()
{
#ifdef _WIN32
    return static_cast<long>(_getpid());
#else
    return static_cast<long>(::getpid());
#endif
}

// Ends the process at once; returns the status that a shell reports for it.
int Kill(const ProcessHandle& process)
{
#ifdef _WIN32
    const HANDLE handle = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(process.Pid()));
    TerminateProcess(handle, 137);
    CloseHandle(handle);
    return 137;
#else
    ::kill(static_cast<pid_t>(process.Pid()), SIGKILL);
    return 128 + SIGKILL;
#endif
}

// These cases are POSIX's own: errno texts, /bin/sh recorder scripts, PATH
// lookups with ':', xdg-open. ExeTlsWin32Test.cpp holds Windows' counterparts.
constexpr const char* kPosixOnly = "POSIX only: errno texts, sh scripts and xdg-open";

// A scratch folder that is the current directory for the test, and a recorder
// program "record" in it: it writes its working directory, its number of
// arguments and each argument on a line of its own to $TULVE_RECORD, then
// exits with $TULVE_RECORD_EXIT.
class LauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
#ifdef _WIN32
        GTEST_SKIP() << kPosixOnly;
#endif
        m_previous = fs::current_path();
        m_dir = fs::temp_directory_path() /
                ("tulve-launcher-" + std::to_string(ProcessId()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "bin");
        fs::current_path(m_dir);
        m_recorder =
            WriteProgram("bin/record", "{ pwd; echo $#; for a in \"$@\"; do printf '%s\\n' "
                                       "\"$a\"; done; } > \"$TULVE_RECORD\"\n"
                                       "exit ${TULVE_RECORD_EXIT:-0}\n");
        SetEnv("TULVE_RECORD", (m_dir / "record.txt").string().c_str());
        UnsetEnv("TULVE_RECORD_EXIT");
        m_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    }

    void TearDown() override
    {
        if (m_dir.empty())
            return;
        SetEnv("PATH", m_path.c_str());
        fs::current_path(m_previous);
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    fs::path WriteProgram(const std::string& relative, const std::string& body)
    {
        const fs::path path = m_dir / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "#!/bin/sh\n" << body;
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    // The stand-in document opener: the recorder under the opener's name,
    // first on PATH.
    void InstallOpener()
    {
        fs::copy_file(m_recorder, m_dir / "bin" / kDocumentOpener);
        SetEnv("PATH", ((m_dir / "bin").string() + ":" + m_path).c_str());
    }

    Lines Recorded() const
    {
        std::ifstream in(m_dir / "record.txt");
        Lines lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    fs::path m_previous;
    fs::path m_dir;
    fs::path m_recorder;
    std::string m_path;
};

// The user-interface thread of a program without Qt: posted functions queue up
// until the thread that made it runs them.
class MainQueue
{
public:
    PostToMainThread Poster()
    {
        return [this](std::function<void()> function) {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(function));
            m_ready.notify_one();
        };
    }

    // Runs posted functions until `done` or 10 s have passed.
    void RunUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            std::unique_lock lock(m_mutex);
            if (!m_ready.wait_until(lock, deadline, [this] { return !m_queue.empty(); }))
                return;
            auto function = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            function();
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_queue;
};

TEST(SysErrorMessageParam, GivesTheSystemsSentenceNamingTheInsert)
{
#ifdef _WIN32
    GTEST_SKIP() << kPosixOnly;
#endif
    const struct
    {
        int Code;
        const char* Insert;
        const char* Expected;
    } cases[] = {
        {ENOENT, "TulveHelp.pdf", "TulveHelp.pdf: No such file or directory"},
        {EACCES, "", "Permission denied"},
        {0, "", "Success"},
        // No message for the code: empty, insert or not.
        {987654, "viewer", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(SysErrorMessageParam(c.Code, c.Insert), c.Expected);
    }
}

TEST_F(LauncherTest, ExecAppOfAMissingProgramRaisesTheSystemsMessage)
{
    for (const std::string program : {"tulve-no-such-program", "/no/such/folder/tulve"}) {
        SCOPED_TRACE(program);
        try {
            ExecApp(program, "x");
            FAIL() << "no error raised";
        } catch (const EExecAppError& error) {
            EXPECT_EQ(std::string(error.what()), program + ": No such file or directory");
        }
    }
    EXPECT_THROW(ExecApp3("tulve-no-such-program", ""), EExecAppError);
    // A file that is there but is no program.
    std::ofstream("plain.txt") << "text";
    EXPECT_THROW(ExecApp("./plain.txt", ""), EExecAppError);
}

TEST_F(LauncherTest, ExecAppPassesParametersLiterallyAndRunsNoCommand)
{
    const ProcessHandle process = ExecApp(
        m_recorder.string(), "; touch pwned 'a b' $(touch pwned2) `touch pwned3` && touch pwned4");
    ASSERT_TRUE(process.Wait());
    EXPECT_EQ(process.ExitStatus(), 0);
    EXPECT_EQ(Recorded(), (Lines{m_dir.string(), "11", ";", "touch", "pwned", "a b", "$(touch",
                                 "pwned2)", "`touch", "pwned3`", "&&", "touch", "pwned4"}));
    for (const char* name : {"pwned", "pwned2", "pwned3", "pwned4"})
        EXPECT_FALSE(fs::exists(m_dir / name)) << name;
}

TEST_F(LauncherTest, ExecAppWithoutParametersGivesNoArgumentAndFindsProgramsOnPath)
{
    InstallOpener(); // puts bin/ on PATH
    const ProcessHandle process = ExecApp("record", "");
    ASSERT_TRUE(process.Wait());
    EXPECT_EQ(Recorded(), (Lines{m_dir.string(), "0"}));
    EXPECT_THROW(ExecApp("record", "'unclosed"), EExecAppError);
}

TEST_F(LauncherTest, ProcessExecuteReturnsTheSystemsErrorCode)
{
    std::ofstream("plain.txt") << "text";
    const struct
    {
        std::string Path;
        int Expected;
    } cases[] = {
        {m_recorder.string(), 0},
        {(m_dir / "no-such-program").string(), ENOENT},
        {"/no/such/folder/program", ENOENT},
        {(m_dir / "plain.txt").string(), EACCES},
        // A bare name is a path here, not a search on PATH.
        {"sh", ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(ProcessExecute(c.Path, kShowNormal), c.Expected);
    }
}

TEST_F(LauncherTest, WaitForAppCallsItsEventOnTheMainThreadAfterTheProcessEnds)
{
    SetEnv("TULVE_RECORD_EXIT", "3");
    const ProcessHandle process = ExecApp(WriteProgram("slow", "sleep 0.3\nexit 3\n").string(), "");
    MainQueue queue;
    bool called = false;
    std::thread::id calledOn;
    std::optional<int> statusThen;
    WaitForApp(
        process,
        [&] {
            called = true;
            calledOn = std::this_thread::get_id();
            statusThen = process.ExitStatus();
        },
        queue.Poster());
    // WaitForApp returned at once, long before the process ends.
    EXPECT_FALSE(called);
    queue.RunUntil([&] { return called; });
    ASSERT_TRUE(called);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_EQ(statusThen, 3);
    EXPECT_THROW(WaitForApp(
                     process, [] {}, nullptr),
                 std::invalid_argument);
}

TEST_F(LauncherTest, WaitForApp2ReturnsWhenTheApplicationTerminatesOrTheProcessEnds)
{
    const ProcessHandle running = ExecApp("sleep", "30");
    int handled = 0;
    WaitForApp2(running, {[&] { ++handled; }, [&] { return handled == 2; }});
    EXPECT_EQ(handled, 2);
    EXPECT_FALSE(running.HasEnded());
    const int killed = Kill(running);
    ASSERT_TRUE(running.Wait());
    EXPECT_EQ(running.ExitStatus(), killed);

    const ProcessHandle quick = ExecApp("sleep", "0.25");
    handled = 0;
    WaitForApp2(quick, {[&] { ++handled; }, [] { return false; }});
    EXPECT_TRUE(quick.HasEnded());
    EXPECT_GE(handled, 1);

    // A failed wait (no process) ends it too.
    WaitForApp2(ProcessHandle(), {[] { FAIL(); }, [] { return false; }});
}

TEST_F(LauncherTest, ExecuteFileOpensDocumentsWithTheOpenerInTheGivenDirectory)
{
    InstallOpener();
    // Far beyond the designed 80-character buffers.
    const fs::path working = m_dir / std::string(120, 'w') / std::string(120, 'd') / "TULVE";
    fs::create_directories(working);
    std::ofstream(working / "TulveHelp.pdf") << "%PDF";

    ExecuteFileResult opened =
        ExecuteFileProcess("TulveHelp.pdf", "ignored", working.string(), kShow);
    EXPECT_GT(opened.Code, 32);
    ASSERT_TRUE(opened.Process.Wait());
    EXPECT_EQ(Recorded(), (Lines{working.string(), "1", (working / "TulveHelp.pdf").string()}));

    // A program is started with its parameters, literally.
    ExecuteFileResult program =
        ExecuteFileProcess("record", "TulveHelp.pdf '; touch pwned'", working.string(), kShow);
    EXPECT_EQ(program.Code, kExecuteFileStarted);
    ASSERT_TRUE(program.Process.Wait());
    EXPECT_EQ(Recorded(), (Lines{working.string(), "2", "TulveHelp.pdf", "; touch pwned"}));

    // A document with its execute bit set (as on a FAT stick) is still opened.
    fs::permissions(working / "TulveHelp.pdf", fs::perms::owner_all);
    ExecuteFileResult executable = ExecuteFileProcess("TulveHelp.pdf", "", working.string(), kShow);
    ASSERT_TRUE(executable.Process.Wait());
    EXPECT_EQ(Recorded(), (Lines{working.string(), "1", (working / "TulveHelp.pdf").string()}));

    // A document name that an opener could read as an option.
    std::ofstream("-x.pdf") << "%PDF";
    ExecuteFileResult dashed = ExecuteFileProcess("-x.pdf", "", "", kShow);
    ASSERT_TRUE(dashed.Process.Wait());
    EXPECT_EQ(Recorded(), (Lines{m_dir.string(), "1", "./-x.pdf"}));
}

TEST_F(LauncherTest, ExecuteFileReturnsTheShellsErrorCodes)
{
    InstallOpener();
    std::ofstream("TulveHelp.pdf") << "%PDF";
    EXPECT_EQ(ExecuteFile("Missing.pdf", "", m_dir.string(), kShow), kShellFileNotFound);
    EXPECT_EQ(ExecuteFile("TulveHelp.pdf", "", (m_dir / "gone").string(), kShow),
              kShellPathNotFound);
    const ExecuteFileResult unbalanced = ExecuteFileProcess("record", "'", m_dir.string(), kShow);
    EXPECT_LE(unbalanced.Code, 32);
    EXPECT_EQ(unbalanced.SystemError, EINVAL);

    // No opener anywhere on PATH: no application for the document.
    SetEnv("PATH", (m_dir / "empty").string().c_str());
    const ExecuteFileResult none = ExecuteFileProcess("TulveHelp.pdf", "", m_dir.string(), kShow);
    EXPECT_EQ(none.Code, kShellNoAssociation);
    EXPECT_FALSE(none.Process);
}

TEST_F(LauncherTest, ExecApp2StartsProgramsAndOpensDocuments)
{
    InstallOpener();
    std::ofstream("notes.pdf") << "%PDF";
    const ProcessHandle document = ExecApp2("notes.pdf", "");
    ASSERT_TRUE(document.Wait());
    EXPECT_EQ(Recorded(), (Lines{m_dir.string(), "1", "notes.pdf"}));

    const ProcessHandle program = ExecApp2("record", "\"a b\"");
    ASSERT_TRUE(program.Wait());
    EXPECT_EQ(Recorded(), (Lines{m_dir.string(), "1", "a b"}));

    try {
        ExecApp2("missing.pdf", "");
        FAIL() << "no error raised";
    } catch (const EExecAppError& error) {
        EXPECT_EQ(std::string(error.what()), "missing.pdf: No such file or directory");
    }
}

TEST_F(LauncherTest, CopiesOfAHandleShareOneProcess)
{
    ProcessHandle first = ExecApp("sleep", "0.2");
    const ProcessHandle second = first;
    // Closed while the process runs; the other copy still waits for it.
    first.Close();
    EXPECT_FALSE(first);
    ASSERT_TRUE(second.Wait());
    EXPECT_EQ(second.ExitStatus(), 0);
    // Waiting again, after the end, still knows the status.
    EXPECT_EQ(second.WaitFor(std::chrono::milliseconds(0)), ProcessHandle::WaitResult::Ended);
}

} // namespace
} // namespace tulve
