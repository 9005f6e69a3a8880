// Windows' own cases of the launcher: programs started through CreateProcess
// and the shell, exit codes, and the system's messages.
#include <windows.h>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "launcher/ExeTls.h"

namespace tulve {
namespace {

namespace fs = std::filesystem;

// The user-interface thread of a program without a window: posted functions
// queue up until the thread that made it runs them.
class MainQueue
{
public:
    // The function returned keeps a bare pointer to this queue, so the queue has to outlive
    // whoever may still post through it.
    PostToMainThread Poster()
    {
        return [this](std::function<void()> function) {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(function));
            m_ready.notify_one();
        };
    }

    // Runs posted functions until `done` or 20 s have passed.
    void RunUntil(const std::function<bool()>& done)
    {
        // The deadline is set once for the whole call, so many small functions cannot stretch it;
        // a function already running is not interrupted.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // `done` runs on the calling thread between two posted functions and without the lock, so
        // it may read what those functions set.
        while (!done()) {
            std::unique_lock lock(m_mutex);
            // The condition is tested before sleeping as well, so a function posted before the
            // wait began is not missed, and a wake-up with an empty queue goes back to sleep.
            if (!m_ready.wait_until(lock, deadline, [this] { return !m_queue.empty(); }))
                return;
            auto function = std::move(m_queue.front());
            m_queue.pop_front();
            // The lock is released before the call because the mutex is not recursive: a function
            // that posts another one would otherwise block on its own thread.
            lock.unlock();
            function();
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_queue;
};

// A scratch folder of the test's own.
class LauncherWin32Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name together keep test programs that run side by side out of each
        // other's folders.
        m_dir = fs::temp_directory_path() /
                ("tulve-launcher-" + std::to_string(GetCurrentProcessId()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so an earlier run may have left a folder of this name. This
        // overload throws, which makes a leftover that cannot be removed fail the test here.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }

    void TearDown() override
    {
        std::error_code ignored;
        // The overload with an error code does not throw, so a file still held open by a process
        // does not turn a passed test into a failed one.
        fs::remove_all(m_dir, ignored);
    }

    fs::path m_dir;
};

TEST(SysErrorMessageParamWin32, GivesTheSystemsSentenceWithTheInsertInItsPlace)
{
    const std::string notFound = SysErrorMessageParam(ERROR_FILE_NOT_FOUND, "TulveHelp.pdf");
    EXPECT_FALSE(notFound.empty());
    // Windows ends its message texts with a full stop and a line break; both have to be gone so
    // that the sentence can be put into a longer one.
    EXPECT_NE(notFound.back(), '.');
    EXPECT_NE(notFound.back(), '\n');
    // A message whose insert is the file concerned names it, however long.
    const std::string name = std::string(400, 'n') + ".txt";
    // The name has 404 characters, more than MAX_PATH, so a buffer of that size would cut it and
    // the search for the whole name would fail.
    const std::string badFormat = SysErrorMessageParam(ERROR_BAD_EXE_FORMAT, name);
    EXPECT_NE(badFormat.find(name), std::string::npos) << badFormat;
    EXPECT_NE(badFormat.back(), '.');
    // No message for the code.
    EXPECT_EQ(SysErrorMessageParam(0x2fffffff, "viewer"), "");
}

TEST_F(LauncherWin32Test, ExecAppStartsTheCommandLineAndLearnsItsExitCode)
{
    for (const int code : {0, 3, 255}) {
        SCOPED_TRACE(code);
        const ProcessHandle process = ExecApp("cmd.exe", "/c exit " + std::to_string(code));
        ASSERT_TRUE(process);
        EXPECT_NE(process.Pid(), 0);
        // The exit code exists only once cmd.exe has ended, so the status is read after the wait.
        ASSERT_TRUE(process.Wait());
        EXPECT_TRUE(process.HasEnded());
        EXPECT_EQ(process.ExitStatus(), code);
    }
    const ProcessHandle minimised = ExecApp3("cmd.exe", "/c exit 4");
    ASSERT_TRUE(minimised.Wait());
    EXPECT_EQ(minimised.ExitStatus(), 4);
}

TEST_F(LauncherWin32Test, ExecAppOfAMissingProgramRaisesTheSystemsMessage)
{
    // The bare name leaves the folder open, while the full path points into a folder that does not
    // exist; both must end in the same exception type.
    for (const std::string program : {"tulve-no-such-program", "C:\\no\\such\\folder\\tulve.exe"}) {
        SCOPED_TRACE(program);
        try {
            ExecApp(program, "x");
            FAIL() << "no error raised";
        } catch (const EExecAppError& error) {
            EXPECT_FALSE(std::string(error.what()).empty());
            EXPECT_NE(std::string(error.what()).back(), '.');
        }
    }
    EXPECT_THROW(ExecApp3("tulve-no-such-program", ""), EExecAppError);
    try {
        ExecApp2((m_dir / "missing.pdf").string(), "");
        FAIL() << "no error raised";
    } catch (const EExecAppError& error) {
        // The text must equal the system's sentence for exactly this error with the full path as
        // insert, not just be some message.
        EXPECT_EQ(std::string(error.what()),
                  SysErrorMessageParam(ERROR_FILE_NOT_FOUND, (m_dir / "missing.pdf").string()));
    }
}

TEST_F(LauncherWin32Test, ProcessExecuteReturnsTheSystemsErrorCode)
{
    // The temporary stream closes the file at the end of this statement, so nothing holds it open
    // when it is started below.
    std::ofstream(m_dir / "plain.txt") << "text";
    // Only the last part of this path is missing; in the next call the folder is missing too, for
    // which Windows has a separate code.
    EXPECT_EQ(ProcessExecute((m_dir / "no-such-program.exe").string(), kShowNormal),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ProcessExecute((m_dir / "gone" / "program.exe").string(), kShowNormal),
              ERROR_PATH_NOT_FOUND);
    // The file exists but is no program. Any error code will do here, as long as it is not 0.
    EXPECT_NE(ProcessExecute((m_dir / "plain.txt").string(), kShowNormal), 0);
}

TEST_F(LauncherWin32Test, WaitForAppCallsItsEventOnTheMainThreadAfterTheProcessEnds)
{
    const ProcessHandle process = ExecApp("cmd.exe", "/c exit 3");
    MainQueue queue;
    bool called = false;
    std::thread::id calledOn;
    std::optional<int> statusThen;
    WaitForApp(
        process,
        [&] {
            called = true;
            calledOn = std::this_thread::get_id();
            // The status is taken inside the event, so a 3 shows that the process had ended by the
            // time the event ran, not merely by the time of the checks.
            statusThen = process.ExitStatus();
        },
        queue.Poster());
    queue.RunUntil([&] { return called; });
    ASSERT_TRUE(called);
    // Posted functions run inside RunUntil, on the test's thread. An event called straight from a
    // waiting thread would leave another id here.
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_EQ(statusThen, 3);
}

TEST_F(LauncherWin32Test, WaitForApp2ReturnsWhenTheProcessEndsOrTheWaitFails)
{
    const ProcessHandle quick = ExecApp("cmd.exe", "/c exit 0");
    WaitForApp2(quick, {[] {}, [] { return false; }});
    EXPECT_TRUE(quick.HasEnded());
    // An empty handle has nothing to wait for, so the call must come back without using the first
    // function, which would fail the test.
    WaitForApp2(ProcessHandle(), {[] { FAIL(); }, [] { return false; }});
}

TEST_F(LauncherWin32Test, ExecuteFileStartsProgramsInTheGivenDirectory)
{
    // Far beyond the designed 80-character buffers.
    const fs::path working = m_dir / std::string(120, 'w') / "TULVE";
    fs::create_directories(working);
    // cmd.exe writes its current directory, where the shell started it.
    ExecuteFileResult started =
        ExecuteFileProcess("cmd.exe", "/c cd > where.txt & exit 6", working.string(), kShow);
    // ShellExecute's convention: values above 32 mean success, 32 and below are errors.
    EXPECT_GT(started.Code, 32);
    // where.txt is complete only after cmd.exe has ended, so the wait must come before the file is
    // opened.
    ASSERT_TRUE(started.Process.Wait());
    EXPECT_EQ(started.Process.ExitStatus(), 6);
    // The command names the file without a folder, so it is found here only if the process really
    // started in `working`.
    std::ifstream where(working / "where.txt");
    std::string line;
    std::getline(where, line);
    // A carriage return left at the end of the line would make the path compare unequal.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    EXPECT_EQ(fs::path(line), working);
}

TEST_F(LauncherWin32Test, ExecuteFileReturnsTheShellsErrorCodes)
{
    EXPECT_EQ(ExecuteFile("Missing.pdf", "", m_dir.string(), kShow), kShellFileNotFound);
    // The same failure seen through the fuller result: a code in the error range, the system's own
    // error beside it, and no process to wait for.
    const ExecuteFileResult missing = ExecuteFileProcess("Missing.pdf", "", m_dir.string(), kShow);
    EXPECT_LE(missing.Code, 32);
    EXPECT_NE(missing.SystemError, 0);
    EXPECT_FALSE(missing.Process);
}

TEST_F(LauncherWin32Test, CopiesOfAHandleShareOneProcess)
{
    ProcessHandle first = ExecApp("cmd.exe", "/c exit 5");
    const ProcessHandle second = first;
    // Closing empties this handle alone; the copy must still be able to wait for the process and
    // read its exit code 5.
    first.Close();
    EXPECT_FALSE(first);
    ASSERT_TRUE(second.Wait());
    EXPECT_EQ(second.ExitStatus(), 5);
    // A timeout of zero only asks for the state, and for a process already waited for the answer
    // must be Ended, not a timeout.
    EXPECT_EQ(second.WaitFor(std::chrono::milliseconds(0)), ProcessHandle::WaitResult::Ended);
}

} // namespace
} // namespace tulve
