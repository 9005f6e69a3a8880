/*
 * Starts programs with CreateProcessW and opens files with the ShellExecute calls, taking UTF-8
 * from callers and handing UTF-16 to Windows. Converted strings are kept in locals because the
 * Windows structures hold bare pointers into them. Failures become EExecAppError in the ExecApp
 * functions and plain numbers in the others. A process handle that is returned belongs to a
 * ProcessHandle from then on, and handles not handed on are closed here.
 */
#include "launcher/ExeTls.h"

#include <windows.h>
#include <cstdint>
#include <shellapi.h>
#include <string_view>
#include <utility>
#include <vector>

namespace tulve {

namespace {

std::wstring Wide(std::string_view text)
{
    // The conversion call fails for a length of 0, so empty text is answered here.
    if (text.empty())
        return {};
    // The first call learns the size, the second fills the string. The length is passed
    // explicitly, so no terminator is counted: the three UTF-8 bytes of the euro sign give a size
    // of 1.
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string Narrow(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size,
                        nullptr, nullptr);
    return narrow;
}

// CreateProcessW may write into the command line, so it gets a copy of its own.
std::vector<wchar_t> CommandLine(const std::string& program, const std::string& parameters)
{
    const std::wstring line = Wide(program + " " + parameters);
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(L'\0');
    return buffer;
}

ProcessHandle StartProgram(const std::string& program, const std::string& parameters, WORD showMode)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Without this flag wShowWindow is ignored.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = showMode;
    PROCESS_INFORMATION started{};
    std::vector<wchar_t> line = CommandLine(program, parameters);
    // With no application name given, Windows takes the program from the start of the command line
    // and searches its usual folders, PATH among them.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started))
        throw EExecAppError(SysErrorMessageParam(static_cast<int>(GetLastError()), program));
    // Two handles come back. Closing the thread's does not affect the running thread; the
    // process's goes to the returned object.
    CloseHandle(started.hThread);
    return ProcessHandle::Adopt(started.hProcess);
}

} // namespace

std::string SysErrorMessageParam(int code, const std::string& insert)
{
    // The insert fills %1; a message with more inserts gets empty texts for
    // them rather than reading past the array.
    const std::wstring first = Wide(insert);
    const wchar_t* empty = L"";
    DWORD_PTR arguments[9];
    arguments[0] = reinterpret_cast<DWORD_PTR>(first.c_str());
    for (int i = 1; i < 9; ++i)
        arguments[i] = reinterpret_cast<DWORD_PTR>(empty);
    // Allocated by the system, so that a long insert is never cut off.
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer parameter is really the address of a pointer,
    // and with FORMAT_MESSAGE_ARGUMENT_ARRAY the last one is an array, hence both casts. An
    // unknown code gives length 0 and so an empty message.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ARGUMENT_ARRAY,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0,
        reinterpret_cast<va_list*>(arguments));
    std::wstring message;
    if (length != 0 && buffer != nullptr)
        message.assign(buffer, length);
    if (buffer != nullptr)
        LocalFree(buffer);
    // System texts usually end in a full stop and a line break: "Access is denied." with CR LF
    // comes out as "Access is denied".
    while (!message.empty() && (message.back() < 33 || message.back() == L'.'))
        message.pop_back();
    return Narrow(message);
}

ProcessHandle ExecApp(const std::string& program, const std::string& parameters)
{
    return StartProgram(program, parameters, SW_SHOWNORMAL);
}

ProcessHandle ExecApp3(const std::string& program, const std::string& parameters)
{
    return StartProgram(program, parameters, SW_SHOWMINIMIZED);
}

ProcessHandle ExecApp2(const std::string& file, const std::string& parameters)
{
    const std::wstring wideFile = Wide(file);
    const std::wstring wideParameters = Wide(parameters);
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    // No window of the shell's own: the caller shows the message.
    execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    execute.lpFile = wideFile.c_str();
    execute.lpParameters = wideParameters.empty() ? nullptr : wideParameters.c_str();
    execute.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&execute))
        throw EExecAppError(SysErrorMessageParam(static_cast<int>(GetLastError()), file));
    // The shell may succeed without a new process, for instance when a running program takes the
    // document. hProcess is then null and the returned handle empty.
    return ProcessHandle::Adopt(execute.hProcess);
}

int ProcessExecute(const std::string& path, unsigned short showMode)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_FORCEONFEEDBACK;
    startup.wShowWindow = showMode;
    PROCESS_INFORMATION started{};
    const std::wstring program = Wide(path);
    // Here the path is the application name and not a command line, so blanks in it need no quotes
    // and no folders are searched.
    if (!CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                        nullptr, nullptr, &startup, &started))
        return static_cast<int>(GetLastError());
    // Blocks until a windowed program is ready for input; for a console program the call returns
    // at once.
    WaitForInputIdle(started.hProcess, INFINITE);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return 0;
}

ExecuteFileResult ExecuteFileProcess(const std::string& file, const std::string& parameters,
                                     const std::string& directory, int showCommand)
{
    const std::wstring wideFile = Wide(file);
    const std::wstring wideParameters = Wide(parameters);
    const std::wstring wideDirectory = Wide(directory);
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    execute.lpFile = wideFile.c_str();
    execute.lpParameters = wideParameters.empty() ? nullptr : wideParameters.c_str();
    execute.lpDirectory = wideDirectory.empty() ? nullptr : wideDirectory.c_str();
    execute.nShow = showCommand;
    ExecuteFileResult result;
    const bool started = ShellExecuteExW(&execute) != FALSE;
    // Read straight away, before another call can overwrite it.
    const DWORD error = started ? 0 : GetLastError();
    // The shell's own result, as ShellExecuteW would have returned it.
    result.Code = static_cast<int>(reinterpret_cast<std::intptr_t>(execute.hInstApp));
    // By the shell's convention values above 32 mean success. These two tests make Code agree with
    // the outcome: a success with 0 becomes kExecuteFileStarted, a failure with 42 becomes
    // kShellOutOfResources, and a failure with 2 stays 2.
    if (started && result.Code <= 32)
        result.Code = kExecuteFileStarted;
    if (!started && result.Code > 32)
        result.Code = kShellOutOfResources;
    result.SystemError = static_cast<int>(error);
    result.Process = ProcessHandle::Adopt(execute.hProcess);
    return result;
}

int ExecuteFile(const std::string& file, const std::string& parameters,
                const std::string& directory, int showCommand)
{
    const std::wstring wideFile = Wide(file);
    const std::wstring wideParameters = Wide(parameters);
    const std::wstring wideDirectory = Wide(directory);
    // No process handle comes back from this call. The HINSTANCE is only a number, converted
    // through intptr_t because a 64-bit pointer cannot be cast directly to int.
    const HINSTANCE result =
        ShellExecuteW(nullptr, nullptr, wideFile.c_str(),
                      wideParameters.empty() ? nullptr : wideParameters.c_str(),
                      wideDirectory.empty() ? nullptr : wideDirectory.c_str(), showCommand);
    return static_cast<int>(reinterpret_cast<std::intptr_t>(result));
}

} // namespace tulve
