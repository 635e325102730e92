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
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>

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

// While one lives, the children this process starts are kept for it to wait
// for, whatever it was started with: where SIGCHLD is ignored (a setting
// kept across exec, which some service managers and runners start programs
// with) or set not to keep ended children, the system takes a child's
// status itself and waitpid finds none. Meanwhile an ignored SIGCHLD is at
// its default action and a handler of the caller's is kept without that
// flag; the caller's setting is put back when the last one ends, where the
// setting is still the one made here (one that another thread made
// meanwhile stays).
class ChildStatusKept {
public:
    ChildStatusKept() {
        Setting& setting = Shared();
        const std::lock_guard<std::mutex> lock(setting.mutex);
        if (setting.holders++ > 0) return;
        struct sigaction current {};
        setting.restore = false;
        if (sigaction(SIGCHLD, nullptr, &current) != 0 ||
            ((current.sa_flags & SA_SIGINFO || current.sa_handler != SIG_IGN) && !(current.sa_flags & SA_NOCLDWAIT)))
            return;
        // A handler of the caller's stays, and is called as before.
        struct sigaction keep = current;
        if (!(keep.sa_flags & SA_SIGINFO) && keep.sa_handler == SIG_IGN) keep.sa_handler = SIG_DFL;
        keep.sa_flags &= ~SA_NOCLDWAIT;
        setting.saved = current;
        setting.made = keep;
        setting.restore = sigaction(SIGCHLD, &keep, nullptr) == 0;
    }
    ~ChildStatusKept() {
        Setting& setting = Shared();
        const std::lock_guard<std::mutex> lock(setting.mutex);
        if (--setting.holders > 0 || !setting.restore) return;
        struct sigaction now {};
        if (sigaction(SIGCHLD, nullptr, &now) == 0 && SameAction(now, setting.made))
            sigaction(SIGCHLD, &setting.saved, nullptr);
    }
    ChildStatusKept(const ChildStatusKept&) = delete;
    ChildStatusKept& operator=(const ChildStatusKept&) = delete;

private:
    struct Setting {
        std::mutex mutex;
        int holders = 0;
        bool restore = false;
        struct sigaction saved {}, made {};
    };
    // Whether `a` and `b` call or ignore alike, with the same flags (of
    // those a caller sets; the C library adds one of its own).
    static bool SameAction(const struct sigaction& a, const struct sigaction& b) {
        constexpr int kFlags = SA_SIGINFO | SA_NOCLDWAIT | SA_NOCLDSTOP | SA_RESTART | SA_ONSTACK;
        if ((a.sa_flags & kFlags) != (b.sa_flags & kFlags)) return false;
        return a.sa_flags & SA_SIGINFO ? a.sa_sigaction == b.sa_sigaction : a.sa_handler == b.sa_handler;
    }
    static Setting& Shared() {
        static Setting setting;
        return setting;
    }
};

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
    const int outFd = NamelessFile("out");
    const int errFd = err ? NamelessFile("err") : -1;
    if (outFd < 0 || (err && errFd < 0)) {
        error = "cannot make temporary files";
        if (outFd >= 0) close(outFd);
        if (errFd >= 0) close(errFd);
        return -1;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, err ? errFd : outFd, 2);
    pid_t pid = 0;
    int exitCode = -1;
    int spawned = 0;
    {
        const ChildStatusKept kept;
        spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        if (spawned == 0) {
            int status = 0;
            pid_t waited = 0;
            while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
            }
            if (waited != pid) {
                error = "cannot tell how " + program + " ended: " + std::strerror(errno);
            } else if (WIFEXITED(status)) {
                exitCode = WEXITSTATUS(status);
            } else if (WIFSIGNALED(status)) {
                const char* name = strsignal(WTERMSIG(status));
                error = program + " was ended by signal " + std::to_string(WTERMSIG(status)) +
                        (name ? std::string(" (") + name + ")" : std::string());
            } else {
                error = program + " did not exit normally (status " + std::to_string(status) + ")";
            }
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        out = ReadWhole(outFd);
        if (err) *err = ReadWhole(errFd);
    } else {
        error = "cannot start " + program + ": " + std::strerror(spawned);
    }
    close(outFd);
    if (errFd >= 0) close(errFd);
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
