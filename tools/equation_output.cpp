#include "tools/equation_output.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/qz_platform.h"
#include "tools/interrupt_cleanup.h"
#include "tools/replacement_access.h"
#include "tools/standard_streams.h"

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
#include <climits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif


namespace qztool {
namespace {

// What stands at a path: nothing, a folder, a regular file (which a new
// file may replace, or one that no rename may replace, written in place),
// what standard output is, the file that standard error is, another user's
// file or link in a shared folder (refused), or anything else (a device, a
// pipe), which is written where it is.
enum class PathKind {
    Missing,
    Folder,
    File,
    FileInPlace,
    StandardOutput,
    StandardError,
    AnotherUsersFile,
    AnotherUsersLink,
    Other
};

// The longest file name (one component) the file systems take.
constexpr std::size_t kNameMax = 255;

#ifdef _WIN32
int FileNumber(std::FILE* f) { return _fileno(f); }
int Dup(int fd) { return _dup(fd); }
int Dup2(int from, int to) { return _dup2(from, to); }
int Close(int fd) { return _close(fd); }
std::FILE* FdOpen(int fd) { return _fdopen(fd, "w"); }
long ProcessId() { return static_cast<long>(_getpid()); }
bool Writable(const std::string& path) { return _access(path.c_str(), 2) == 0; }
const char kNullDevice[] = "NUL";
PathKind KindOf(const std::string& path, std::string& file, int&) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND ? PathKind::Missing : PathKind::Other;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
    file = path;
    return PathKind::File;
}
int CreateNew(const std::string& path, const std::string&, int) {
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT, _S_IREAD | _S_IWRITE);
}
int OpenExisting(const std::string& path) { return _open(path.c_str(), _O_WRONLY | _O_TEXT); }
int Empty(int fd) { return _chsize(fd, 0); }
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
const char kNullDevice[] = "/dev/null";

// The name at the end of a chain of links (the path itself when it is no
// link), where a link that leads to nothing would make its file. False when
// the chain loops or cannot be read.
bool LinkEnd(std::string& path) {
    for (int hop = 0; hop < 40; ++hop) {
        char to[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), to, sizeof to);
        if (n < 0) return errno == EINVAL;  // not a link: its end
        if (static_cast<std::size_t>(n) >= sizeof to) return false;
        const std::string next(to, static_cast<std::size_t>(n));
        path = next[0] == '/' ? next : qzhost::FolderOf(path) + next;
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    }
    return false;
}

// Whether `st` is what the standard descriptor `fd` writes to: the same
// regular file, pipe or socket. A device is not: /dev/null or a terminal
// opened again is the same device, written where it is as before.
bool IsStandard(int fd, const struct stat& st) {
    struct stat standard {};
    return fstat(fd, &standard) == 0 && !S_ISCHR(standard.st_mode) && !S_ISBLK(standard.st_mode) &&
           standard.st_dev == st.st_dev && standard.st_ino == st.st_ino;
}

// Whether `file` is a mount point of its own (a file bound onto its name),
// which no rename may replace.
bool IsMountPoint(const std::string& file, const std::string& folder, const struct stat& st,
                  const struct stat& in) {
#ifdef STATX_MNT_ID
    // A file bound from the same file system has the device of its folder.
    struct statx a {}, b {};
    if (statx(AT_FDCWD, file.c_str(), 0, STATX_MNT_ID, &a) == 0 &&
        statx(AT_FDCWD, folder.c_str(), 0, STATX_MNT_ID, &b) == 0 && (a.stx_mask & b.stx_mask & STATX_MNT_ID))
        return a.stx_mnt_id != b.stx_mnt_id;
#endif
    return st.st_dev != in.st_dev;
}

// A shared folder: one with the sticky bit that anyone may write into, such
// as /tmp. There the system's own rules for shared folders (the kernel's
// fs.protected_regular and fs.protected_symlinks, at the level most systems
// set) let no one, root included, open another user's file to write or
// follow another user's link: "another user" is neither the user nor the
// folder's owner. The program keeps to them whether the system does or not.
bool IsShared(const struct stat& folder) { return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH); }
bool IsAnotherUsers(const struct stat& st, const struct stat& folder) {
    return st.st_uid != geteuid() && st.st_uid != folder.st_uid;
}

// Whether following `path` to its end goes through another user's link in
// a shared folder, on the way or at its end: `link` takes its name. The
// path is followed a name at a time, as the system does; where the system
// cannot follow it (nothing there, a loop, a name past its limit) there is
// nothing more that a link could lead to.
bool ThroughAnotherUsersLink(const std::string& path, std::string& link) {
    std::string reached = path[0] == '/' ? "/" : "";  // a folder, with no link on its way ("": the current one)
    std::vector<std::string> names;                   // what is left to follow, last first
    const auto push = [&names](const std::string& text) {
        for (std::size_t end = text.size(); end != std::string::npos;) {
            const std::size_t slash = end == 0 ? std::string::npos : text.rfind('/', end - 1);
            const std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
            if (end > begin) names.push_back(text.substr(begin, end - begin));
            end = slash;
        }
    };
    push(path);
    for (int links = 0; !names.empty();) {
        const std::string name = names.back();
        names.pop_back();
        if (name == ".") continue;
        // A folder reached has no link on its way: ".." is the one before it.
        const std::size_t slash = reached.rfind('/');
        if (name == ".." && !reached.empty() && reached.compare(slash + 1, std::string::npos, "..") != 0) {
            reached = slash == std::string::npos ? "" : reached.substr(0, std::max<std::size_t>(slash, 1));
            continue;
        }
        const std::string next = reached.empty() ? name : reached == "/" ? "/" + name : reached + "/" + name;
        struct stat st {};
        if (lstat(next.c_str(), &st) != 0) return false;
        if (!S_ISLNK(st.st_mode)) {
            reached = next;
            continue;
        }
        struct stat in {};
        if (stat(reached.empty() ? "." : reached.c_str(), &in) != 0) return false;
        if (IsShared(in) && IsAnotherUsers(st, in)) {
            link = next;
            return true;
        }
        char to[PATH_MAX];
        const ssize_t n = readlink(next.c_str(), to, sizeof to);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof to || ++links > 40) return false;
        if (to[0] == '/') reached = "/";
        push(std::string(to, static_cast<std::size_t>(n)));
    }
    return false;
}

// How the regular file `file` is written: replaced by a new file taking its
// name, or written in place where the rename would be refused only after
// the whole run (a mount point, or a file in a folder with the sticky bit
// where neither the file nor the folder is the user's); refused when it is
// another user's file in a shared folder.
PathKind KindOfFile(const std::string& file, const struct stat& st) {
    std::string folder = qzhost::FolderOf(file);
    if (folder.empty()) folder = ".";
    struct stat in {};
    if (stat(folder.c_str(), &in) != 0) return PathKind::File;  // making the file beside tells why
    if (IsShared(in) && IsAnotherUsers(st, in)) return PathKind::AnotherUsersFile;
    const uid_t user = geteuid();
    if ((in.st_mode & S_ISVTX) && user != 0 && st.st_uid != user && in.st_uid != user) return PathKind::FileInPlace;
    return IsMountPoint(file, folder, st, in) ? PathKind::FileInPlace : PathKind::File;
}

// What the path names decides, never how it is spelled: a regular file
// reached through /dev/..., /proc/self/cwd or a link is a regular file, and
// `file` is its own name, so that a link stays and its file is replaced
// (the link's name, for another user's link). `mode` takes a regular file's
// permission bits.
PathKind KindOf(const std::string& path, std::string& file, int& mode) {
    if (ThroughAnotherUsersLink(path, file)) return PathKind::AnotherUsersLink;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return PathKind::Other;
        struct stat link {};
        if (lstat(path.c_str(), &link) != 0) return PathKind::Missing;
        // A link that leads to nothing: the file is made where it leads.
        return LinkEnd(file) ? PathKind::Missing : PathKind::Other;
    }
    if (S_ISDIR(st.st_mode)) return PathKind::Folder;
    // The file that standard error is would lose what it held and the
    // run's messages to a new file in its place, or, standard output as
    // well, take the report among its JSON lines.
    if (S_ISREG(st.st_mode) && IsStandard(2, st)) return PathKind::StandardError;
    // What standard output is (/dev/stdout, or its name given again) takes
    // the dump through standard output's own descriptor, as "-" does: the
    // report goes to standard error, not into the JSON lines, and no new
    // file takes the place of the one the caller's descriptor is on.
    if (IsStandard(1, st)) return PathKind::StandardOutput;
    if (!S_ISREG(st.st_mode)) return PathKind::Other;
    mode = static_cast<int>(st.st_mode & 0777);
    // realpath fails where the whole name is past the system's limit (a
    // deep folder, named from within): the name given is followed instead.
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved) {
        file = resolved;
        std::free(resolved);
    } else if (!LinkEnd(file)) {
        file = path;  // opened through the name given
        return PathKind::FileInPlace;
    }
    return KindOfFile(file, st);
}
// A new file; where it replaces the file `target` (`mode` not -1), with
// that file's group, access ACL and permission bits whatever the user's
// file-creation mask, and never wider than them: it is made for its user
// alone, and no wider than the file, before it is given them.
int CreateNew(const std::string& path, const std::string& target, int mode) {
    if (mode < 0) return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    const int targetFd = open(target.c_str(), O_PATH);
    struct stat st {};
    int error = targetFd < 0 || fstat(targetFd, &st) != 0 ? errno : 0;
    const int fd = error ? -1 : open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, st.st_mode & 0600);
    if (!error) error = fd < 0 ? errno : GiveAccessOf(fd, targetFd, st);
    if (targetFd >= 0) close(targetFd);
    if (!error) return fd;
    if (fd >= 0) {
        close(fd);
        unlink(path.c_str());
    }
    errno = error;
    return -1;
}
int OpenExisting(const std::string& path) { return open(path.c_str(), O_WRONLY); }
int Empty(int fd) { return ftruncate(fd, 0); }
bool Replace(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }
#endif

// The stream of a descriptor; the descriptor is closed when it has none.
std::FILE* StreamOf(int fd) {
    if (fd < 0) return nullptr;
    std::FILE* f = FdOpen(fd);
    if (!f) {
        const int error = errno;
        Close(fd);
        errno = error;
    }
    return f;
}

// The name beside `target` that the dump is written under:
// FILE.partial-PID, FILE.partial-PID-1, ...; a long file name is cut so
// that the name stays within what a file system takes.
std::string PartialName(const std::string& target, int attempt) {
    std::string suffix = ".partial-" + std::to_string(ProcessId());
    if (attempt) suffix.append(1, '-').append(std::to_string(attempt));
    std::size_t end = target.size();
    const std::size_t nameStart = qzhost::FolderOf(target).size();
    if (end - nameStart + suffix.size() > kNameMax) end = nameStart + (kNameMax - suffix.size());
    return target.substr(0, end) + suffix;
}

// A file that may be written, with no name of its own to be had beside it:
// a folder the user may not write into, a path at the system's length limit.
bool InPlaceWillDo(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG;
}

std::string CannotWrite(const std::string& path, const std::string& reason) {
    return "cannot write the equation file " + path + ": " + reason;
}
std::string CannotWrite(const std::string& path, int error) { return CannotWrite(path, std::strerror(error)); }

constexpr char kInASharedFolder[] = " in a shared folder (one with the sticky bit that anyone may write into)";

std::string WritingFailed(const std::string& path, int error) {
    return "writing the equation file " + path + " failed: " + std::strerror(error);
}

}  // namespace

EquationOutput::~EquationOutput() { Discard(); }

bool EquationOutput::Open(const std::string& path, std::string& error) {
    Discard();
    m_path = path;
    if (path.empty()) {
        error = CannotWrite("\"\"", ENOENT);
        return false;
    }
    if (path == "-") return OpenStandardOutput(error);
    m_target = path;
    int mode = -1;
    const PathKind kind = KindOf(path, m_target, mode);
    switch (kind) {
        case PathKind::Folder: error = CannotWrite(path, EISDIR); return false;
        case PathKind::StandardOutput: return OpenStandardOutput(error);
        case PathKind::StandardError:
            error = CannotWrite(path, "it is standard error, where the run's messages go");
            return false;
        case PathKind::AnotherUsersFile:
            error = CannotWrite(path, "it is another user's file" + std::string(kInASharedFolder));
            return false;
        case PathKind::AnotherUsersLink:
            error = CannotWrite(path, (m_target == path ? "it is another user's link"
                                                        : "it leads through " + m_target + ", another user's link") +
                                          kInASharedFolder);
            return false;
        case PathKind::Other:
            // A device or a pipe: there is nothing to keep, and nothing may
            // take its place.
            m_file = std::fopen(path.c_str(), "w");
            if (!m_file) error = CannotWrite(path, errno);
            return m_file != nullptr;
        case PathKind::Missing: return OpenBeside(-1, error);
        case PathKind::File:
        case PathKind::FileInPlace: break;
    }
    // A file that is there but may not be written is refused, as writing it
    // in place would be, rather than replaced.
    if (!Writable(m_target)) {
        error = CannotWrite(path, errno);
        return false;
    }
    if (kind == PathKind::FileInPlace) return OpenInPlace(error);
    if (OpenBeside(mode, error)) return true;
    return InPlaceWillDo(errno) && OpenInPlace(error);
}

bool EquationOutput::OpenStandardOutput(std::string& error) {
    // The dump keeps standard output; the stream the program prints to goes
    // to standard error until the dump ends.
    FlushStandardOutput();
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

// A name of its own beside the file, on the same file system, so that
// putting it in place is a rename. An interrupt removes it.
bool EquationOutput::OpenBeside(int mode, std::string& error) {
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        m_partial = PartialName(m_target, attempt);
        RemoveOnInterrupt(m_partial);
        fd = CreateNew(m_partial, m_target, mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    const int created = errno;
    if (fd >= 0 && (m_file = StreamOf(fd))) return true;
    error = CannotWrite(m_path, fd < 0 ? created : errno);
    if (fd >= 0) std::remove(m_partial.c_str());
    KeepOnInterrupt();
    m_partial.clear();
    errno = created;
    return false;
}

// The file itself, opened now (so that a file that cannot be written is
// refused before any work) and emptied only when the dump begins.
bool EquationOutput::OpenInPlace(std::string& error) {
    m_file = StreamOf(OpenExisting(m_target));
    if (!m_file) {
        error = CannotWrite(m_path, errno);
        return false;
    }
    error.clear();
    m_emptyAtBegin = true;
    return true;
}

std::FILE* EquationOutput::Begin() {
    if (m_file && m_emptyAtBegin) {
        m_emptyAtBegin = false;
        // A run whose report was lost leaves the file as it was: the dump
        // goes nowhere, and Commit tells of standard output.
        std::string lost;
        if (!StandardOutputWritten(lost)) {
            std::fclose(m_file);
            m_file = std::fopen(kNullDevice, "w");
        } else if (Empty(FileNumber(m_file)) != 0) {
            // Nothing goes into a file that keeps its old end: the dump goes
            // nowhere, and Commit reports why.
            m_beginError = errno;
            std::fclose(m_file);
            m_file = std::fopen(kNullDevice, "w");
        }
    }
    return m_file;
}

bool EquationOutput::Commit(std::string& error) {
    if (!m_file && !m_beginError) return true;
    const bool toStandardOutput = m_savedStdout >= 0;
    int reason = m_beginError;
    if (m_file) {
        if ((std::fflush(m_file) != 0 || std::ferror(m_file)) && !reason) reason = errno ? errno : EIO;
        if (std::fclose(m_file) != 0 && !reason) reason = errno;
        m_file = nullptr;
    }
    if (!reason && toStandardOutput && StandardOutputWasClosed()) reason = EBADF;
    if (reason) {
        error = WritingFailed(toStandardOutput ? "to standard output" : m_path, reason);
        Discard();
        return false;
    }
    RestoreStandardOutput();
    // The report goes with the file: a run whose report was lost replaces
    // nothing, as a refused run does.
    std::string lost;
    if (!toStandardOutput && !StandardOutputWritten(lost)) {
        error = "cannot write to standard output: " + lost;
        Discard();
        return false;
    }
    if (m_partial.empty()) return true;  // written where it is
    if (!Replace(m_partial, m_target)) {
        error = "cannot put the equation file in place of " + m_path + ": " + std::strerror(errno);
        Discard();
        return false;
    }
    KeepOnInterrupt();
    m_partial.clear();
    return true;
}

void EquationOutput::Discard() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    if (!m_partial.empty()) std::remove(m_partial.c_str());
    KeepOnInterrupt();
    m_partial.clear();
    m_emptyAtBegin = false;
    m_beginError = 0;
    RestoreStandardOutput();
}

void EquationOutput::RestoreStandardOutput() {
    if (m_savedStdout < 0) return;
    FlushStandardOutput();
    Dup2(m_savedStdout, FileNumber(stdout));
    Close(m_savedStdout);
    m_savedStdout = -1;
    // What failed while standard output was lent to standard error was not
    // standard output.
    ForgetStandardOutputFailure();
}

}  // namespace qztool
