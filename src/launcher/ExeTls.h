#pragma once

#include <functional>
#include <string>

#include "launcher/EExecAppError.h"
#include "launcher/ProcessHandle.h"
#include "launcher/TWaitThread.h"

// TULVE's program launcher: starting programs and opening documents through
// the operating system, waiting for started processes, and the system's text
// for an error code. Texts are UTF-8 on every system.
//
// On POSIX, processes are started with posix_spawn, never through a shell;
// documents open with the desktop's default application through xdg-open;
// waits use waitid. Parameters are split into arguments by the quoting rules
// of ParameterWords.h, so no text handed to these functions can run a
// command. A POSIX desktop offers no general way to ask a new program's
// window to start normal or minimised, so the show modes are accepted but do
// not change how the program starts.
//
// On Windows, programs start through CreateProcessW and files open through
// ShellExecuteW / ShellExecuteExW, with the show modes given; the command
// line is "program parameters", which the started program splits itself, as
// every Windows program does. Error codes there are the system's
// (GetLastError), and messages come from FormatMessageW.
//
// Every text may be of any length.
namespace tulve {

inline constexpr int kShowNormal = 1;    // SW_SHOWNORMAL
inline constexpr int kShowMinimized = 2; // SW_SHOWMINIMIZED
inline constexpr int kShow = 5;          // SW_SHOW

// ExecuteFile's result on success; any value above 32 means success.
inline constexpr int kExecuteFileStarted = 33;
// ExecuteFile's error codes, the shell's own numbers.
inline constexpr int kShellOutOfResources = 0;
inline constexpr int kShellFileNotFound = 2;
inline constexpr int kShellPathNotFound = 3;
inline constexpr int kShellAccessDenied = 5;
inline constexpr int kShellOutOfMemory = 8;
inline constexpr int kShellBadFormat = 11;
inline constexpr int kShellNoAssociation = 31;

// The program that opens documents with the desktop's default application
// (POSIX; Windows' shell opens them itself).
inline constexpr const char* kDocumentOpener = "xdg-open";

// What WaitForApp2 needs from the application between its waits: to handle
// the pending window messages, and whether the application is terminating.
struct MessageLoop
{
    std::function<void()> ProcessMessages;
    std::function<bool()> Terminating;
};

// The system's message for `code` (an errno value on POSIX, a system error
// code on Windows), without trailing blanks, line breaks, control characters
// and full stops. On Windows `insert` (the program or file concerned) fills
// the message's first insert, where it has one. POSIX messages have no place
// for an insert, so there a non-empty `insert` goes in front: "name: message".
// Empty when the system knows no message for the code.
std::string SysErrorMessageParam(int code, const std::string& insert);

// Starts `program` (one word, looked up on PATH when it has no slash) with
// `parameters` split into its arguments, in the caller's current directory
// and environment, inheriting no file but standard input, output and error.
// Empty parameters give no argument. Throws EExecAppError with the system's
// message, naming the program, when it cannot be started.
ProcessHandle ExecApp(const std::string& program, const std::string& parameters);
// ExecApp that asks for a minimised window.
ProcessHandle ExecApp3(const std::string& program, const std::string& parameters);
// Opens `file` with its default action: a program is started with
// `parameters`; a document (or a URL) is opened with the desktop's default
// application, which takes no parameters of ours, so they are not passed, as
// the shell ignores them for documents. Returns the started process - for a
// document the opener's. Throws EExecAppError naming the file when it does not
// exist or nothing can be started.
ProcessHandle ExecApp2(const std::string& file, const std::string& parameters);

// Starts a TWaitThread that frees itself and returns at once; once the process
// has ended, `event` runs on the user-interface thread through `post`.
// Throws std::invalid_argument without a `post`.
void WaitForApp(const ProcessHandle& process, std::function<void()> event, PostToMainThread post);
// Waits for the process in steps of 100 ms, letting the application handle
// its messages after each step that timed out; returns when the process has
// ended, the wait fails, or the application is terminating.
void WaitForApp2(const ProcessHandle& process, const MessageLoop& loop);

// Starts the program file `path` (no search on PATH) without arguments and
// releases it. Returns 0, or the system's error code; raises nothing.
//
// On Windows this waits until the new program is idle, waiting for input.
// POSIX knows no such state: posix_spawn returns only once the program has
// been loaded and is running, so this returns then, without waiting for its
// first window.
int ProcessExecute(const std::string& path, unsigned short showMode);

// ExecuteFile's outcome with what a caller needs beyond the designed result:
// the started process, to learn how it ended, and the system's error code
// behind a failure.
struct ExecuteFileResult
{
    int Code = kShellOutOfResources; // above 32 on success, else the shell's error code
    int SystemError = 0;             // errno / GetLastError of a failure; 0 on success
    ProcessHandle Process;           // the program, or the opener of a document
};

// Opens `file` with its default action, with `directory` (when not empty) as
// the started program's current directory and the place where a relative
// `file` is looked for first. A program is started with `parameters`; a
// document or URL is opened with the desktop's default application (on POSIX
// through xdg-open, which is not passed the parameters).
// Returns the shell's result; raises nothing. The started process is
// released: when it ends is not learned.
int ExecuteFile(const std::string& file, const std::string& parameters,
                const std::string& directory, int showCommand);
// ExecuteFile keeping the started process for the caller.
ExecuteFileResult ExecuteFileProcess(const std::string& file, const std::string& parameters,
                                     const std::string& directory, int showCommand);

} // namespace tulve
