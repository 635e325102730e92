#include "tools/equation_output.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif


namespace qztool {
namespace {

// What stands at a path: nothing, a folder, a regular file (which a new
// file may replace), or anything else (a device, a pipe), which is written
// where it is.
enum class PathKind { Missing, Folder, File, Other };

#ifdef _WIN32
int FileNumber(std::FILE* f) { return _fileno(f); }
int Dup(int fd) { return _dup(fd); }
int Dup2(int from, int to) { return _dup2(from, to); }
int Close(int fd) { return _close(fd); }
std::FILE* FdOpen(int fd) { return _fdopen(fd, "w"); }
long ProcessId() { return static_cast<long>(_getpid()); }
bool Writable(const std::string& path) { return _access(path.c_str(), 2) == 0; }
PathKind KindOf(const std::string& path, std::string& file) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND ? PathKind::Missing : PathKind::Other;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
    file = path;
    return PathKind::File;
}
int CreateNew(const std::string& path) {
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT, _S_IREAD | _S_IWRITE);
}
bool Replace(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
#else
int FileNumber(std::FILE* f) { return fileno(f); }
int Dup(int fd) { return dup(fd); }
int Dup2(int from, int to) { return dup2(from, to); }
int Close(int fd) { return close(fd); }
std::FILE* FdOpen(int fd) { return fdopen(fd, "w"); }
long ProcessId() { return static_cast<long>(getpid()); }
bool Writable(const std::string& path) { return access(path.c_str(), W_OK) == 0; }
// Links are followed: `file` is the regular file that a link leads to, so
// that the link stays and its file is replaced.
PathKind KindOf(const std::string& path, std::string& file) {
    // The system's own names (/dev/stdout, /proc/self/fd/1) stand for
    // streams even where they lead to a file: written where they are.
    if (path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0) return PathKind::Other;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        struct stat link {};
        return errno == ENOENT && lstat(path.c_str(), &link) != 0 ? PathKind::Missing : PathKind::Other;
    }
    if (S_ISDIR(st.st_mode)) return PathKind::Folder;
    if (!S_ISREG(st.st_mode)) return PathKind::Other;
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return PathKind::Other;
    file = resolved;
    std::free(resolved);
    return PathKind::File;
}
int CreateNew(const std::string& path) { return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666); }
bool Replace(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }
#endif

// A file made anew (never one that is there), opened for writing.
std::FILE* OpenNew(const std::string& path) {
    const int fd = CreateNew(path);
    if (fd < 0) return nullptr;
    std::FILE* f = FdOpen(fd);
    if (!f) {
        const int error = errno;
        Close(fd);
        std::remove(path.c_str());
        errno = error;
    }
    return f;
}

std::string CannotWrite(const std::string& path, int error) {
    return "cannot write the equation file " + path + ": " + std::strerror(error);
}

}  // namespace

EquationOutput::~EquationOutput() { Discard(); }

bool EquationOutput::Open(const std::string& path, std::string& error) {
    Discard();
    m_path = path;
    if (path == "-") {
        // The dump keeps standard output; the stream the program prints to
        // goes to standard error until the dump ends.
        std::fflush(stdout);
        const int out = FileNumber(stdout);
        const int dump = Dup(out);
        m_savedStdout = Dup(out);
        if (dump < 0 || m_savedStdout < 0 || Dup2(FileNumber(stderr), out) < 0 || !(m_file = FdOpen(dump))) {
            error = CannotWrite("(standard output)", errno);
            if (dump >= 0 && !m_file) Close(dump);
            RestoreStandardOutput();
            return false;
        }
        return true;
    }
    m_target = path;
    const PathKind kind = KindOf(path, m_target);
    if (kind == PathKind::Folder) {
        error = CannotWrite(path, EISDIR);
        return false;
    }
    if (kind == PathKind::Other) {
        // A device or a pipe: there is nothing to keep, and nothing may
        // take its place.
        m_file = std::fopen(path.c_str(), "w");
        if (!m_file) error = CannotWrite(path, errno);
        return m_file != nullptr;
    }
    // A file that is there but may not be written is refused, as writing it
    // in place would be, rather than replaced.
    if (kind == PathKind::File && !Writable(m_target)) {
        error = CannotWrite(path, errno);
        return false;
    }
    // A name of its own beside the file, on the same file system, so that
    // putting it in place is a rename.
    for (int attempt = 0; attempt < 100 && !m_file; ++attempt) {
        m_partial = m_target + ".partial-" + std::to_string(ProcessId());
        if (attempt) m_partial.append(1, '-').append(std::to_string(attempt));
        m_file = OpenNew(m_partial);
        if (!m_file && errno != EEXIST) break;
    }
    if (!m_file) {
        error = CannotWrite(path, errno);
        m_partial.clear();
        return false;
    }
    return true;
}

bool EquationOutput::Commit(std::string& error) {
    if (!m_file) return true;
    const bool written = std::fflush(m_file) == 0 && !std::ferror(m_file);
    const int writeError = errno;
    const bool closed = std::fclose(m_file) == 0;
    const int closeError = errno;
    m_file = nullptr;
    if (m_partial.empty()) {  // written where it is: standard output, a device
        RestoreStandardOutput();
        if (written && closed) return true;
        error = "writing the equation file " + (m_path == "-" ? std::string("to standard output") : m_path) +
                " failed: " + std::strerror(written ? closeError : writeError);
        return false;
    }
    if (!written || !closed) {
        error = "writing the equation file " + m_path + " failed: " + std::strerror(written ? closeError : writeError);
        Discard();
        return false;
    }
    if (!Replace(m_partial, m_target)) {
        error = "cannot put the equation file in place of " + m_path + ": " + std::strerror(errno);
        Discard();
        return false;
    }
    m_partial.clear();
    return true;
}

void EquationOutput::Discard() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    if (!m_partial.empty()) std::remove(m_partial.c_str());
    m_partial.clear();
    RestoreStandardOutput();
}

void EquationOutput::RestoreStandardOutput() {
    if (m_savedStdout < 0) return;
    std::fflush(stdout);
    Dup2(m_savedStdout, FileNumber(stdout));
    Close(m_savedStdout);
    m_savedStdout = -1;
}

}  // namespace qztool
