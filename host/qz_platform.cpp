#include "host/qz_platform.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <pthread.h>

extern char** environ;
#endif

namespace qzhost {

namespace {

#ifdef _WIN32
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The system's text for an error code, without the trailing line break. Its
// insert %1 stands for the file the failed call was about ("Bad EXE format
// for %1."), and is filled with `file`. A text with any other insert is left
// out, the code alone given: only the call's own caller could fill it.
std::string SystemMessage(DWORD code, const std::string& file) {
    char* text = nullptr;
    const DWORD n = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string message = n && text ? std::string(text, n) : std::string();
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    for (std::size_t at = message.find('%'); at != std::string::npos; at = message.find('%', at)) {
        const char* insert = message.c_str() + at + 1;
        if (!std::isdigit(static_cast<unsigned char>(*insert))) {
            at += 2;  // "%%", "%n" and the like
        } else if (insert[0] == '1' && !std::isdigit(static_cast<unsigned char>(insert[1]))) {
            message.replace(at, 2, file);
            at += file.size();
        } else {
            message.clear();
            break;
        }
    }
    return "error " + std::to_string(code) + (message.empty() ? "" : ": " + message);
}

HMODULE ModuleHandleOf(const void* address) {
    HMODULE module = nullptr;
    if (!address || !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                            GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                        static_cast<LPCSTR>(address), &module))
        return nullptr;
    return module;
}

std::string ModuleFile(HMODULE module) {
    std::string buffer(MAX_PATH, '\0');
    for (;;) {
        const DWORD n = GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return buffer;
        }
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

// One argument of a command line, quoted the way the C runtime splits it.
std::string QuoteArgument(const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
        } else if (c == '"') {
            quoted.append(backslashes * 2 + 1, '\\');
            quoted += c;
            backslashes = 0;
        } else {
            quoted.append(backslashes, '\\');
            quoted += c;
            backslashes = 0;
        }
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + '"';
}

// Output read as text: CR LF line ends become LF.
std::string TextOf(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text += bytes[i];
    return text;
}

// A new empty file in the temporary folder, open for the child to write.
HANDLE TemporaryOutput(std::string& path) {
    char folder[MAX_PATH + 1];
    char file[MAX_PATH + 1];
    const DWORD n = GetTempPathA(sizeof folder, folder);
    if (n == 0 || n > MAX_PATH || GetTempFileNameA(folder, "qzp", 0, file) == 0) return INVALID_HANDLE_VALUE;
    path = file;
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileA(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_TEMPORARY, nullptr);
}
#endif

}  // namespace

std::string DynamicLibraryFileName(const std::string& base) {
    return kDynamicLibraryPrefix + base + kDynamicLibrarySuffix;
}

#ifdef _WIN32

void* OpenLibrary(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "no library file given";
        return nullptr;
    }
    // No message box for a missing file or dependency: the reason is returned.
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    // A library loaded from a folder finds its own dependencies in that folder.
    const DWORD flags = IsAbsolutePath(path) ? LOAD_WITH_ALTERED_SEARCH_PATH : 0;
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, flags);
    const DWORD code = module ? 0 : GetLastError();
    SetThreadErrorMode(previousMode, nullptr);
    if (!module) {
        // The system's text for this code speaks of a program.
        error = path + ": " + (code == ERROR_BAD_EXE_FORMAT
                                   ? "it, or a library it needs, is not a 64-bit Windows library (error " +
                                         std::to_string(code) + ")"
                                   : SystemMessage(code, path));
        return nullptr;
    }
    return module;
}

void CloseLibrary(void* library) {
    if (library) FreeLibrary(static_cast<HMODULE>(library));
}

void* FindSymbol(void* library, const char* name) {
    if (!library || !name) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void* LibraryContaining(const void* address) { return ModuleHandleOf(address); }

std::string ModulePath(const void* address) {
    HMODULE module = ModuleHandleOf(address);
    return module ? ModuleFile(module) : std::string();
}

std::string ExecutablePath() { return ModuleFile(nullptr); }

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

bool IsAbsolutePath(const std::string& path) {
    if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
        IsPathSeparator(path[2]))
        return true;
    // "\\server\share" and, as the system reads it, "/x" on the current drive.
    return !path.empty() && IsPathSeparator(path[0]);
}

bool IsDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsAbsent(const std::string& path) {
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD code = GetLastError();
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

bool SetEnvironmentValue(const char* name, const char* value) {
    if (!name || !*name) return false;
    // The C runtime's copy (getenv) and the process's own both change.
    const bool ok = _putenv_s(name, value ? value : "") == 0;
    return SetEnvironmentVariableA(name, value) && ok;
}

int RunProgram(const std::string& program, const std::vector<std::string>& args, std::string& out,
               std::string* err, std::string& error) {
    constexpr int kStartAttempts = 5;
    out.clear();
    if (err) err->clear();
    std::string file = program;
    const std::size_t dot = file.rfind('.');
    const std::size_t slash = file.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) file += kExecutableSuffix;

    std::string commandLine = QuoteArgument(file);
    for (const std::string& a : args) commandLine += " " + QuoteArgument(a);

    std::string outPath, errPath;
    HANDLE outFile = TemporaryOutput(outPath);
    HANDLE errFile = err ? TemporaryOutput(errPath) : INVALID_HANDLE_VALUE;
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE input = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                               nullptr);
    int exitCode = -1;
    if (outFile == INVALID_HANDLE_VALUE || (err && errFile == INVALID_HANDLE_VALUE)) {
        error = "cannot make temporary files";
    } else {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input;
        startup.hStdOutput = outFile;
        startup.hStdError = err ? errFile : outFile;
        PROCESS_INFORMATION process{};
        std::vector<char> line(commandLine.begin(), commandLine.end());
        line.push_back('\0');
        // Wine, on a loaded machine, now and then fails to start a process
        // with ERROR_INTERNAL_ERROR: the new process died in wine's own
        // start-up, before any of the program ran, so starting it again is
        // safe. That error is tried again a few times; any other is reported
        // at once, as is the last attempt's.
        bool started = false;
        for (int attempt = 1; attempt <= kStartAttempts; ++attempt) {
            started = CreateProcessA(file.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                     &startup, &process) != 0;
            if (started || GetLastError() != ERROR_INTERNAL_ERROR || attempt == kStartAttempts) break;
            std::fprintf(stderr, "%s did not start (attempt %d): %s; starting it again\n", file.c_str(), attempt,
                         SystemMessage(ERROR_INTERNAL_ERROR, file).c_str());
            Sleep(static_cast<DWORD>(100 * attempt));
        }
        if (started) {
            WaitForSingleObject(process.hProcess, INFINITE);
            DWORD code = 0;
            if (GetExitCodeProcess(process.hProcess, &code)) exitCode = static_cast<int>(code);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        } else {
            error = "cannot start " + file + ": " + SystemMessage(GetLastError(), file);
        }
    }
    if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
    if (outFile != INVALID_HANDLE_VALUE) CloseHandle(outFile);
    if (errFile != INVALID_HANDLE_VALUE) CloseHandle(errFile);
    if (!outPath.empty()) {
        out = TextOf(ReadWholeFile(outPath));
        DeleteFileA(outPath.c_str());
    }
    if (!errPath.empty()) {
        *err = TextOf(ReadWholeFile(errPath));
        DeleteFileA(errPath.c_str());
    }
    return exitCode;
}

#else  // POSIX

namespace {

// A new file for a child's output that no name leads to, open for reading
// and writing: made in the temporary folder (TMPDIR, or /tmp where that is
// unset, empty or takes no file) with no name where the file system can,
// else under a new name that is removed at once. It goes when its last
// descriptor is closed, however the process ends. -1 when none can be made.
int NamelessFile(const char* stream) {
    std::vector<std::string> folders;
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir && *tmpdir) folders.push_back(tmpdir);
    folders.push_back("/tmp");
    for (const std::string& folder : folders) {
#ifdef O_TMPFILE
        const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
#endif
        std::string name = folder + "/qzprog-" + stream + "-XXXXXX";
        const int named = mkostemp(name.data(), O_CLOEXEC);
        if (named >= 0) {
            unlink(name.c_str());
            return named;
        }
    }
    return -1;
}

// `fd`, where it is past the three standard descriptors; else (the caller
// had that one closed, and a new file took its number) a copy past them,
// the original closed, as the program's standard streams are made at those
// numbers. -1 where no copy can be made.
int PastStandardStreams(int fd) {
    if (fd < 0 || fd > 2) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    return moved;
}

// What the program is started with: all that the helper and the program's
// own process use until exec, made before the helper is.
struct ProgramStart {
    const char* program;
    char* const* argv;
    int in, out, err;  // /dev/null, and the files its output is caught in
    int report;        // the write end of the pipe the helper tells on
    sigset_t mask;     // the calling thread's signal mask
};

// What the helper tells the caller: the program could not be started (with
// the error), or how it ended (the status waitpid gave).
struct HelperReport {
    enum Kind : int { kNotStarted, kEnded } kind;
    int value;
};

void Tell(int fd, HelperReport::Kind kind, int value) noexcept {
    const HelperReport report{kind, value};
    while (write(fd, &report, sizeof report) < 0 && errno == EINTR) {
    }
}

// Closes every descriptor but `fd`.
void KeepOnly(int fd) noexcept {
    const unsigned kept = static_cast<unsigned>(fd);
    if ((kept == 0 || close_range(0, kept - 1, 0) == 0) && close_range(kept + 1, ~0U, 0) == 0) return;
    // Where the system has no close_range (before Linux 5.9), one by one.
    struct rlimit limit {};
    const rlim_t last = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                            ? limit.rlim_cur
                            : 1024;
    for (rlim_t other = 0; other < last; ++other)
        if (other != kept) close(static_cast<int>(other));
}

// The program's own process until exec, made by vfork: it shares the
// helper's memory while the helper waits, so it calls only what is safe
// there (no return, nothing written but the pipe).
[[noreturn]] void ExecProgram(const ProgramStart& start) noexcept {
    if (dup2(start.in, 0) == 0 && dup2(start.out, 1) == 1 && dup2(start.err, 2) == 2) {
        sigprocmask(SIG_SETMASK, &start.mask, nullptr);
        execve(start.program, start.argv, environ);
    }
    Tell(start.report, HelperReport::kNotStarted, errno);
    _exit(127);
}

// The helper: a copy of the caller whose end signals nothing to it, made
// with every signal held. It starts the program, waits for it and tells
// how it ended, changing no setting but its own: the caller's handlers are
// not run in it or in the program's process (a signal that comes before
// the program runs takes its default action there), and SIGCHLD is at its
// default action, so that the helper can wait for the program whatever the
// caller set. The program gets the caller's signal mask back. The helper
// is single-threaded and holds every signal, so vfork is safe in it, and
// the program's process costs no copy of the caller's memory: the helper
// is the one copy a call makes.
[[noreturn]] void RunHelper(const ProgramStart& start) noexcept {
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) != 0) continue;
        if (signal == SIGCHLD || (action.sa_flags & SA_SIGINFO) ||
            (action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN)) {
            struct sigaction byDefault {};
            byDefault.sa_handler = SIG_DFL;
            sigaction(signal, &byDefault, nullptr);
        }
    }
    const pid_t pid = vfork();
    if (pid == 0) ExecProgram(start);
    if (pid < 0) {
        Tell(start.report, HelperReport::kNotStarted, errno);
        _exit(0);
    }
    // The helper holds no file of the caller's while it waits: a reader of a
    // pipe whose write end the caller closes, for one, meets its end.
    KeepOnly(start.report);
    int status = 0;
    pid_t waited = 0;
    while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (waited == pid) Tell(start.report, HelperReport::kEnded, status);
    _exit(0);
}

// How a start through the helper went: the error the program could not be
// started with (0 where none came), and how it ended where the helper told
// (else how the helper itself ended).
struct Outcome {
    int notStarted = 0;
    bool ended = false;
    int status = 0;
    int helperStatus = 0;
};

#if defined(__sparc__)
// There the system call returns the parent's process ID in the child too,
// which only the C library's own fork and clone tell apart.
#error "RunProgram's helper is made by a raw clone, which this architecture does not return as elsewhere"
#endif

// Starts the program through a helper and waits for it. The helper is made
// with no signal to send when it ends (every argument of clone nought, in
// whatever order the system takes them), so that no SIGCHLD setting of the
// caller's reaps it, no wait for any child (waitpid(-1), wait) takes it,
// and no handler is called for it; only the wait here (__WCLONE) does.
// False, with errno, where no helper could be made.
bool StartAndWait(ProgramStart& start, Outcome& outcome) {
    int pipe[2];
    if (pipe2(pipe, O_CLOEXEC) != 0) return false;
    start.report = PastStandardStreams(pipe[1]);
    if (start.report < 0) {
        const int reason = errno;
        close(pipe[0]);
        errno = reason;
        return false;
    }
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &start.mask);
    const long helper = syscall(SYS_clone, 0L, 0L, 0L, 0L, 0L);
    if (helper == 0) RunHelper(start);
    const int cloneError = errno;
    pthread_sigmask(SIG_SETMASK, &start.mask, nullptr);
    close(start.report);
    if (helper < 0) {
        close(pipe[0]);
        errno = cloneError;
        return false;
    }
    // A report that the program did not start may come first; how it ended
    // comes last. The end of the pipe is not waited for: another thread's
    // helper, made meanwhile, may hold a copy of the write end.
    while (!outcome.ended) {
        HelperReport report{};
        std::size_t got = 0;
        while (got < sizeof report) {
            const ssize_t n = read(pipe[0], reinterpret_cast<char*>(&report) + got, sizeof report - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got < sizeof report) break;
        if (report.kind == HelperReport::kEnded) {
            outcome.ended = true;
            outcome.status = report.value;
        } else {
            outcome.notStarted = report.value;
        }
    }
    close(pipe[0]);
    while (waitpid(static_cast<pid_t>(helper), &outcome.helperStatus, __WCLONE) < 0 && errno == EINTR) {
    }
    return true;
}

// What the file open at `fd` holds, from its start.
std::string ReadWhole(int fd) {
    std::string whole;
    char buffer[65536];
    for (;;) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, static_cast<off_t>(whole.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return whole;
        whole.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

void* OpenLibrary(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "no library file given";
        return nullptr;
    }
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* message = dlerror();
        error = message ? message : path + ": the loader gave no reason";
    }
    return handle;
}

void CloseLibrary(void* library) {
    if (library) dlclose(library);
}

void* FindSymbol(void* library, const char* name) {
    if (!library || !name) return nullptr;
    dlerror();
    return dlsym(library, name);
}

void* LibraryContaining(const void* address) {
    Dl_info info{};
    if (!address || dladdr(address, &info) == 0 || !info.dli_fname) return nullptr;
    // Already loaded: this only hands out its handle (the reference it adds
    // keeps the library as long as the process, which it already is).
    return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
}

std::string ModulePath(const void* address) {
    Dl_info info{};
    if (!address || dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname) return {};
    char resolved[PATH_MAX];
    if (realpath(info.dli_fname, resolved)) return resolved;
    return info.dli_fname[0] == '/' ? std::string(info.dli_fname) : std::string();
}

std::string ExecutablePath() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) return std::string(buffer, static_cast<std::size_t>(n));
    return {};
}

bool IsPathSeparator(char c) { return c == '/'; }

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsAbsent(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool SetEnvironmentValue(const char* name, const char* value) {
    if (!name || !*name) return false;
    return (value ? setenv(name, value, 1) : unsetenv(name)) == 0;
}

int RunProgram(const std::string& program, const std::vector<std::string>& args, std::string& out,
               std::string* err, std::string& error) {
    out.clear();
    if (err) err->clear();
    const int outFd = PastStandardStreams(NamelessFile("out"));
    const int errFd = err ? PastStandardStreams(NamelessFile("err")) : -1;
    const int inFd = PastStandardStreams(open("/dev/null", O_RDONLY | O_CLOEXEC));
    const auto closeAll = [&] {
        for (const int fd : {outFd, errFd, inFd})
            if (fd >= 0) close(fd);
    };
    if (outFd < 0 || (err && errFd < 0)) {
        error = "cannot make temporary files";
        closeAll();
        return -1;
    }
    if (inFd < 0) {
        error = "cannot start " + program + ": cannot open /dev/null: " + std::strerror(errno);
        closeAll();
        return -1;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    ProgramStart start{program.c_str(), argv.data(), inFd, outFd, err ? errFd : outFd, -1, {}};
    Outcome outcome;
    int exitCode = -1;
    if (!StartAndWait(start, outcome)) {
        error = "cannot start " + program + ": " + std::strerror(errno);
    } else if (outcome.notStarted != 0) {
        error = "cannot start " + program + ": " + std::strerror(outcome.notStarted);
    } else if (!outcome.ended) {
        error = "cannot tell how " + program + " ended: the process that waited for it ";
        error += WIFSIGNALED(outcome.helperStatus)
                     ? "was ended by signal " + std::to_string(WTERMSIG(outcome.helperStatus))
                     : std::string("could not");
    } else if (WIFEXITED(outcome.status)) {
        exitCode = WEXITSTATUS(outcome.status);
    } else if (WIFSIGNALED(outcome.status)) {
        const char* name = strsignal(WTERMSIG(outcome.status));
        error = program + " was ended by signal " + std::to_string(WTERMSIG(outcome.status)) +
                (name ? std::string(" (") + name + ")" : std::string());
    } else {
        error = program + " did not exit normally (status " + std::to_string(outcome.status) + ")";
    }
    if (outcome.ended && outcome.notStarted == 0) {
        out = ReadWhole(outFd);
        if (err) *err = ReadWhole(errFd);
    }
    closeAll();
    return exitCode;
}

#endif

bool HasFolder(const std::string& path) {
    for (char c : path)
        if (IsPathSeparator(c)) return true;
#ifdef _WIN32
    if (path.size() >= 2 && path[1] == ':') return true;  // "C:file" is on a drive
#endif
    return false;
}

std::string FolderOf(const std::string& path) {
    for (std::size_t i = path.size(); i > 0; --i)
        if (IsPathSeparator(path[i - 1])) return path.substr(0, i);
    return {};
}

std::string ModuleFolder(const void* address) { return FolderOf(ModulePath(address)); }

}  // namespace qzhost
