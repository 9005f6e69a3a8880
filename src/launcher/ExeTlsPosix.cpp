/*
 * Starts programs and opens documents through posix_spawn and reports the outcome as a process
 * handle, an exception or a number. Parameters are split into words without a shell, and where a
 * call accepts both programs and documents the name is resolved first. Spawn then creates the
 * child and returns its handle or an errno. The ExecApp functions turn that errno into
 * EExecAppError, while ProcessExecute and the ExecuteFile functions return it or a shell-style
 * code. Calls share nothing but the environment and current directory of this process.
 */
#include "launcher/ExeTls.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#include "launcher/ParameterWords.h"

extern char** environ;

namespace tulve {

namespace {

// strerror_r comes in two flavours; overloads take whichever the C library has.
[[maybe_unused]] std::string ErrorText(int result, const char* buffer)
{
    return result == 0 ? std::string(buffer) : std::string();
}

[[maybe_unused]] std::string ErrorText(const char* result, const char*)
{
    // The GNU flavour may return a pointer to a fixed text and leave the buffer untouched, so only
    // the returned pointer is read.
    return result != nullptr ? std::string(result) : std::string();
}

// A started child, or the errno of the failure.
struct Spawned
{
    ProcessHandle Process;
    int Error = 0;
};

// Starts `program` with `arguments` (argv[0] included). posix_spawn returns
// only after the program has been loaded, or with the reason it could not be.
Spawned Spawn(const std::string& program, bool searchPath,
              const std::vector<std::string>& arguments, const std::string& directory)
{
    // The pointers lead into the strings of `arguments`, which must stay alive and unchanged until
    // posix_spawn returns. It wants mutable pointers but does not write through them.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (const int error = posix_spawn_file_actions_init(&actions); error != 0)
        return {{}, error};
    posix_spawnattr_t attributes;
    if (const int error = posix_spawnattr_init(&attributes); error != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return {{}, error};
    }
    // Both objects exist from here on, so this guard destroys them on every later return. The two
    // failure returns above come before it and clean up by hand.
    struct Cleanup
    {
        posix_spawn_file_actions_t& Actions;
        posix_spawnattr_t& Attributes;
        ~Cleanup()
        {
            posix_spawnattr_destroy(&Attributes);
            posix_spawn_file_actions_destroy(&Actions);
        }
    } cleanup{actions, attributes};

    int error = 0;
    // The new program starts with no blocked signals and the usual handlers,
    // whatever the calling thread had.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Handlers are reset by exec anyway, but an ignored signal stays ignored across it. A launcher
    // that ignores SIGPIPE would otherwise pass that on to the child.
    for (int signal : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP})
        sigaddset(&defaults, signal);
    error = posix_spawnattr_setsigmask(&attributes, &none);
    if (error == 0)
        error = posix_spawnattr_setsigdefault(&attributes, &defaults);
    if (error == 0)
        error =
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // No inherited files beyond standard input, output and error.
    if (error == 0)
        error = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    // An empty directory adds no step, and the child inherits the current one. A platform without
    // this extension refuses with ENOSYS rather than start the program in the wrong place.
    if (error == 0 && !directory.empty()) {
#if defined(__GLIBC__) || defined(__APPLE__)
        error = posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
#else
        error = ENOSYS;
#endif
    }
    if (error != 0)
        return {{}, error};

    pid_t pid = 0;
    // Both calls return the error number directly, so errno is not consulted.
    error = searchPath
                ? posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ)
                : posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    if (error != 0)
        return {{}, error};
    return {ProcessHandle::Adopt(pid), 0};
}

std::vector<std::string> ArgumentsOrThrow(const std::string& program, const std::string& parameters)
{
    std::optional<std::vector<std::string>> words = SplitParameterWords(parameters);
    if (!words)
        throw EExecAppError(program +
                            ": the parameters end inside a quotation or after a backslash");
    // The program's name becomes argv[0]: `tool` with the parameters -a 'b c' gives the three
    // entries tool, -a and b c.
    words->insert(words->begin(), program);
    return std::move(*words);
}

ProcessHandle StartProgram(const std::string& program, const std::string& parameters)
{
    const std::vector<std::string> arguments = ArgumentsOrThrow(program, parameters);
    // A name with a slash is a path and is used as it stands: ls is searched for on PATH, ./ls is
    // not.
    Spawned spawned = Spawn(program, program.find('/') == std::string::npos, arguments, {});
    if (spawned.Error != 0)
        throw EExecAppError(SysErrorMessageParam(spawned.Error, program));
    return std::move(spawned.Process);
}

bool IsExecutableFile(const std::filesystem::path& path)
{
    struct stat status
    {
    };
    // stat follows symbolic links, so a link to a program counts. The regular file test is needed
    // because directories normally carry the execute bit too.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// A program the system can run by itself: an executable file that is a
// binary or a script. A document with its execute bit set, as every file on a
// FAT or NTFS stick has, stays a document.
bool IsProgramFile(const std::filesystem::path& path)
{
    if (!IsExecutableFile(path))
        return false;
    char head[4] = {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    // The count matters for short files: a two-byte file can still match #!, while the ELF test
    // needs all four bytes.
    const std::size_t read = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    // The literal is split because a hex escape takes every hex digit that follows, so the E of
    // ELF would be read as part of it.
    return (read >= 2 && head[0] == '#' && head[1] == '!') || (read == 4 && std::memcmp(head,
                                                                                        "\x7f"
                                                                                        "ELF",
                                                                                        4) == 0);
}

bool Exists(const std::filesystem::path& path)
{
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// What a file name of the shell's open action turns out to be.
struct Target
{
    enum class Kind
    {
        Missing,
        Program,
        Document
    } What = Kind::Missing;
    std::string Path; // as it is to be handed to posix_spawn or the opener
};

std::optional<std::string> FindOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    // Entries are taken off the front of `rest` one by one. For PATH=/opt/bin::/bin the folders
    // are /opt/bin, then the current directory for the empty entry, then /bin.
    std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t colon = rest.find(':');
        std::string folder(rest.substr(0, colon));
        if (folder.empty())
            folder = ".";
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        // Absolute, since the program may be started in another directory.
        std::error_code ignored;
        if (IsExecutableFile(candidate))
            return std::filesystem::absolute(candidate, ignored).string();
        // Asked after the candidate was tested, so the last entry, which has no colon behind it,
        // is still tried before the search gives up.
        if (colon == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(colon + 1);
    }
}

// A relative name is looked for in `directory` first (where the started
// program will run), then, for a bare name, on PATH.
Target Resolve(const std::string& file, const std::string& directory)
{
    // An address with a scheme is no file name, so it goes to the opener unchanged, before it
    // could be joined to `directory`.
    if (file.find("://") != std::string::npos)
        return {Target::Kind::Document, file};
    std::filesystem::path path(file);
    if (path.is_relative() && !directory.empty())
        path = std::filesystem::path(directory) / path;
    // An existing file wins over a program of the same name on PATH. Folders also land here and,
    // not being regular files, become documents for the opener.
    if (Exists(path)) {
        if (IsProgramFile(path))
            return {Target::Kind::Program, path.string()};
        // An opener would read a name beginning with '-' as an option.
        std::string name = path.string();
        if (!name.empty() && name.front() == '-')
            name.insert(0, "./");
        return {Target::Kind::Document, name};
    }
    // A program found on PATH needs only to be an executable regular file; the look at its first
    // bytes is for files named directly.
    if (file.find('/') == std::string::npos)
        if (std::optional<std::string> program = FindOnPath(file))
            return {Target::Kind::Program, *program};
    return {};
}

int ShellCode(int error)
{
    switch (error) {
    case ENOENT:
        return kShellFileNotFound;
    case ENOTDIR:
        return kShellPathNotFound;
    case EACCES:
    case EPERM:
        return kShellAccessDenied;
    case ENOMEM:
    case E2BIG:
    case EAGAIN:
        return kShellOutOfMemory;
    case ENOEXEC:
        return kShellBadFormat;
    default:
        return kShellOutOfResources;
    }
}

} // namespace

std::string SysErrorMessageParam(int code, const std::string& insert)
{
    char buffer[256] = {};
    std::string message = ErrorText(strerror_r(code, buffer, sizeof buffer), buffer);
    // The C library's text for a code it does not know.
    char unknown[64];
    std::snprintf(unknown, sizeof unknown, "Unknown error %d", code);
    // A prefix test: for code 9999 a text starting with "Unknown error 9999" is dropped, and the
    // caller gets an empty string even if it passed an insert.
    if (message.rfind(unknown, 0) == 0)
        message.clear();
    while (!message.empty() &&
           (static_cast<unsigned char>(message.back()) < 33 || message.back() == '.'))
        message.pop_back();
    if (message.empty())
        return {};
    return insert.empty() ? message : insert + ": " + message;
}

ProcessHandle ExecApp(const std::string& program, const std::string& parameters)
{
    return StartProgram(program, parameters);
}

ProcessHandle ExecApp3(const std::string& program, const std::string& parameters)
{
    return StartProgram(program, parameters);
}

ProcessHandle ExecApp2(const std::string& file, const std::string& parameters)
{
    const Target target = Resolve(file, {});
    switch (target.What) {
    case Target::Kind::Program: {
        std::vector<std::string> arguments = ArgumentsOrThrow(target.Path, parameters);
        Spawned spawned = Spawn(target.Path, false, arguments, {});
        if (spawned.Error != 0)
            throw EExecAppError(SysErrorMessageParam(spawned.Error, file));
        return std::move(spawned.Process);
    }
    case Target::Kind::Document: {
        // The opener gets the document as its one argument; `parameters` are not passed on.
        Spawned spawned = Spawn(kDocumentOpener, true, {kDocumentOpener, target.Path}, {});
        if (spawned.Error != 0)
            throw EExecAppError(SysErrorMessageParam(spawned.Error, kDocumentOpener));
        return std::move(spawned.Process);
    }
    case Target::Kind::Missing:
        break;
    }
    throw EExecAppError(SysErrorMessageParam(ENOENT, file));
}

int ProcessExecute(const std::string& path, unsigned short /*showMode*/)
{
    // No PATH search takes place, and the program gets no arguments beyond its own name. The
    // result is 0 or the errno of the failed start.
    Spawned spawned = Spawn(path, false, {path}, {});
    // Released at once: the handle's reaper collects the program when it ends.
    return spawned.Error;
}

ExecuteFileResult ExecuteFileProcess(const std::string& file, const std::string& parameters,
                                     const std::string& directory, int /*showCommand*/)
{
    ExecuteFileResult result;
    if (!directory.empty()) {
        std::error_code error;
        // Tested before the start because a missing directory would make posix_spawn report ENOENT
        // too, which further down means a missing program or opener.
        if (!std::filesystem::is_directory(directory, error)) {
            result.Code = kShellPathNotFound;
            result.SystemError = ENOENT;
            return result;
        }
    }
    const Target target = Resolve(file, directory);
    Spawned spawned;
    switch (target.What) {
    case Target::Kind::Missing:
        result.Code = kShellFileNotFound;
        result.SystemError = ENOENT;
        return result;
    case Target::Kind::Program: {
        // Split here rather than through ArgumentsOrThrow, because this function reports bad
        // quoting as a code instead of an exception.
        std::optional<std::vector<std::string>> words = SplitParameterWords(parameters);
        if (!words) {
            result.Code = kShellOutOfResources;
            result.SystemError = EINVAL;
            return result;
        }
        words->insert(words->begin(), target.Path);
        spawned = Spawn(target.Path, false, *words, directory);
        break;
    }
    case Target::Kind::Document:
        spawned = Spawn(kDocumentOpener, true, {kDocumentOpener, target.Path}, directory);
        if (spawned.Error == ENOENT) {
            // No opener is no application for the document.
            result.Code = kShellNoAssociation;
            result.SystemError = ENOENT;
            return result;
        }
        break;
    }
    if (spawned.Error != 0) {
        result.Code = ShellCode(spawned.Error);
        result.SystemError = spawned.Error;
        return result;
    }
    result.Code = kExecuteFileStarted;
    result.Process = std::move(spawned.Process);
    return result;
}

int ExecuteFile(const std::string& file, const std::string& parameters,
                const std::string& directory, int showCommand)
{
    // The temporary result takes its process handle with it; the program runs on and is reaped in
    // the background.
    return ExecuteFileProcess(file, parameters, directory, showCommand).Code;
}

} // namespace tulve
