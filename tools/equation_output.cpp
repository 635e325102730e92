#include "tools/equation_output.h"

#include <cerrno>
#include <cstring>

#include "host/qz_platform.h"
#include "tools/interrupt_cleanup.h"
#include "tools/random_part.h"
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

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/file_attributes.h"
#include "tools/path_walk.h"
#include "tools/replacement_access.h"
#endif


namespace qztool {
namespace {

using Place = EquationPlace;

// What stands at a path: nothing, nothing in an append-only folder (where
// a new file could be neither renamed nor removed: made with no name), a folder, a
// regular file (which a new file may replace, or one that no rename may
// replace, written in place), an append-only or immutable file (refused),
// what standard output is, the file that standard error is, another user's
// file, link, FIFO or socket in a shared folder (refused), another process's
// descriptor of what no name reaches (refused: the rules of the folder it
// stands in cannot be kept), a link of /proc to what a process runs or maps
// (refused), anything else (a
// device, a pipe), which is written where it is, or a path the system
// cannot follow.
enum class PathKind {
    Missing,
    MissingInAppendOnlyFolder,
    Folder,
    File,
    FileInPlace,
    AppendOnlyFile,
    ImmutableFile,
    StandardOutput,
    StandardError,
    AnotherUsersFile,
    AnotherUsersLink,
    AnotherUsersFifo,
    AnotherUsersSocket,
    FolderUnknown,
    ProcessFile,
    Other,
    Unreachable
};

// The longest file name (one component) the file systems take.
constexpr std::size_t kNameMax = 255;

#ifdef _WIN32
// Windows: a place is the path given, looked up by name.
int FileNumber(std::FILE* f) { return _fileno(f); }
int Dup(int fd) { return _dup(fd); }
int Dup2(int from, int to) { return _dup2(from, to); }
int Close(int fd) { return _close(fd); }
std::FILE* FdOpen(int fd) { return _fdopen(fd, "w"); }
long ProcessId() { return static_cast<long>(_getpid()); }
bool Writable(const Place& place) { return _access(place.name.c_str(), 2) == 0; }
const char kNullDevice[] = "NUL";
PathKind KindOf(const std::string& path, Place& place, std::string&, int&) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    place.name = path;
    if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND ? PathKind::Missing : PathKind::Other;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
    return PathKind::File;
}
int CreateNew(const Place&, const std::string& name, int) {
    return _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT, _S_IREAD | _S_IWRITE);
}
int OpenChecked(const Place& place, bool& changed) {
    changed = false;
    return _open(place.name.c_str(), _O_WRONLY | _O_TEXT);
}
std::FILE* OpenWhereItIs(const Place& place, bool& changed) {
    changed = false;
    return std::fopen(place.name.c_str(), "w");
}
int Empty(int fd) { return _chsize(fd, 0); }
bool Replace(const Place& place, const std::string& from) {
    return MoveFileExA(from.c_str(), place.name.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
void Remove(const Place&, const std::string& name) { std::remove(name.c_str()); }
void Release(Place& place) { place = Place(); }
int CreateUnnamed(const Place&) {
    errno = ENOSYS;
    return -1;
}
bool GiveName(const Place&, int) {
    errno = ENOSYS;
    return false;
}
#else
int FileNumber(std::FILE* f) { return fileno(f); }
int Dup(int fd) { return dup(fd); }
int Dup2(int from, int to) { return dup2(from, to); }
int Close(int fd) { return close(fd); }
std::FILE* FdOpen(int fd) { return fdopen(fd, "w"); }
long ProcessId() { return static_cast<long>(getpid()); }
const char kNullDevice[] = "/dev/null";

// Whether `st` is what the standard descriptor `fd` writes to: the same
// regular file, pipe or socket. A device is not: /dev/null or a terminal
// opened again is the same device, written where it is as before.
bool IsStandard(int fd, const struct stat& st) {
    struct stat standard {};
    return fstat(fd, &standard) == 0 && !S_ISCHR(standard.st_mode) && !S_ISBLK(standard.st_mode) &&
           standard.st_dev == st.st_dev && standard.st_ino == st.st_ino;
}

// Whether the file `node` is a mount point of its own (a file bound onto its
// name) in `folder`, which no rename may replace.
bool IsMountPoint(int node, int folder, const struct stat& st, const struct stat& in) {
#ifdef STATX_MNT_ID
    // A file bound from the same file system has the device of its folder.
    struct statx a {}, b {};
    if (statx(node, "", AT_EMPTY_PATH, STATX_MNT_ID, &a) == 0 && statx(folder, "", AT_EMPTY_PATH, STATX_MNT_ID, &b) == 0 &&
        (a.stx_mask & b.stx_mask & STATX_MNT_ID))
        return a.stx_mnt_id != b.stx_mnt_id;
#endif
    return st.st_dev != in.st_dev;
}

// How the regular file `end` found is written: replaced by a new file taking
// its name, or written in place where the rename would be refused only after
// the whole run (a mount point, a file in an append-only or immutable
// folder, or a file in a folder with the sticky bit where neither the file
// nor the folder is the user's); refused when it is another user's file in
// a shared folder, or a file that may be neither replaced nor emptied (an
// append-only or immutable one).
PathKind KindOfFile(const PathEnd& end) {
    const struct stat& st = end.status;
    const struct stat& in = end.folderStatus;
    if (end.folder && IsShared(in) && IsAnotherUsers(st, in)) return PathKind::AnotherUsersFile;
    const FileAttributes file = AttributesOf(end.node.Get());
    if (file.immutable) return PathKind::ImmutableFile;
    if (file.appendOnly) return PathKind::AppendOnlyFile;
    if (!end.folder) return PathKind::FileInPlace;  // no folder holds it to make a file beside
    const FileAttributes folder = AttributesOf(end.folder.Get());
    if (folder.appendOnly || folder.immutable) return PathKind::FileInPlace;
    const uid_t user = geteuid();
    if ((in.st_mode & S_ISVTX) && user != 0 && st.st_uid != user && in.st_uid != user) return PathKind::FileInPlace;
    return IsMountPoint(end.node.Get(), end.folder.Get(), st, in) ? PathKind::FileInPlace : PathKind::File;
}

// What the path names decides, never how it is spelled: a regular file
// reached through /dev/..., /proc/self/cwd or a link is a regular file, and
// `place` takes the folder it stands in and its own name there, so that a
// link stays and its file is replaced. Every name is followed through the
// folder before it (WalkPath); what stands at the end is kept open in
// `place`, so that what is written is what was checked. `link` takes
// another user's link's name, `mode` a regular file's permission bits, and
// errno why the path cannot be followed.
PathKind KindOf(const std::string& path, Place& place, std::string& link, int& mode) {
    PathEnd end = WalkPath(path);
    switch (end.kind) {
        case PathEnd::Kind::Unreachable: errno = end.error; return PathKind::Unreachable;
        case PathEnd::Kind::AnotherUsersLink: link = end.link; return PathKind::AnotherUsersLink;
        case PathEnd::Kind::FolderUnknown: return PathKind::FolderUnknown;
        case PathEnd::Kind::ProcessFile: return PathKind::ProcessFile;
        case PathEnd::Kind::Missing:
            place.folder = end.folder.Release();
            place.name = end.name;
            return AttributesOf(place.folder).appendOnly ? PathKind::MissingInAppendOnlyFolder : PathKind::Missing;
        case PathEnd::Kind::Found: break;
    }
    const struct stat& st = end.status;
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
    PathKind kind = PathKind::Other;
    const bool anotherUsers = end.folder && IsShared(end.folderStatus) && IsAnotherUsers(st, end.folderStatus);
    if (S_ISREG(st.st_mode)) {
        mode = static_cast<int>(st.st_mode & 0777);
        kind = KindOfFile(end);
    } else if (anotherUsers && S_ISFIFO(st.st_mode)) {
        // Another user's FIFO there is not opened either (the system's
        // fs.protected_fifos): it could hold the run until a reader came, or
        // hand that user the dump.
        kind = PathKind::AnotherUsersFifo;
    } else if (anotherUsers && S_ISSOCK(st.st_mode)) {
        kind = PathKind::AnotherUsersSocket;
    }
    place.folder = end.folder.Release();
    place.name = end.name;
    place.node = end.node.Release();
    return kind;
}

// The name that reaches what the walk holds open at `place` when no folder
// holds it (reached through the system's own link): that very file.
std::string HeldNode(const Place& place) { return DescriptorPath(place.node); }

// Opens what stands at `place` to write it, where it is, as the walk found
// it: the name is not followed, a FIFO with no reader yet does not hold the
// run before what was opened is known to be what was checked, and what is
// opened must be the very file the walk found: `changed` tells that it was
// not (another file, a link put in its place in the meantime).
int OpenChecked(const Place& place, bool& changed) {
    changed = false;
    struct stat checked {};
    if (fstat(place.node, &checked) != 0) return -1;
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
    const auto open = [&](int more) {
        if (place.folder >= 0) return openat(place.folder, place.name.c_str(), flags | O_NOFOLLOW | more);
        // Reached through the system's own link: reopened through the
        // descriptor the walk holds, which is that very file.
        return ::open(HeldNode(place).c_str(), flags | more);
    };
    int fd = open(O_NONBLOCK);
    // A FIFO waits for its reader, as writing to one does.
    if (fd < 0 && errno == ENXIO && S_ISFIFO(checked.st_mode)) fd = open(0);
    if (fd < 0) {
        if (errno == ELOOP) changed = true;  // a link now stands there
        return -1;
    }
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !SameFile(opened, checked)) {
        const int error = errno;
        close(fd);
        changed = true;
        errno = error;
        return -1;
    }
    const int status = fcntl(fd, F_GETFL);
    if (status == -1 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Whether the file at `place` may be written, by the user that runs the
// program.
bool Writable(const Place& place) {
    if (place.folder < 0) return access(HeldNode(place).c_str(), W_OK) == 0;
    return faccessat(place.folder, place.name.c_str(), W_OK, 0) == 0;
}

// A new file named `name` in the folder of `place`, for the file that
// stands there (`mode` its permission bits), or where nothing stands (`mode`
// -1). For a file, it is made for its user alone (its owner bits no wider
// than the file's) and given the file's group, access ACL and bits before
// anything is written into it (GiveAccessOf), so that it is never readable
// wider than the file it replaces. A name taken is not followed.
int CreateNew(const Place& place, const std::string& name, int mode) {
    struct stat target {};
    if (mode >= 0 && fstat(place.node, &target) != 0) return -1;
    const int fd = openat(place.folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          mode >= 0 ? static_cast<mode_t>(target.st_mode & 0600) : 0666);
    if (fd < 0 || mode < 0) return fd;
    if (const int error = GiveAccessOf(fd, place.node, target)) {
        close(fd);
        unlinkat(place.folder, name.c_str(), 0);
        errno = error;
        return -1;
    }
    return fd;
}
int Empty(int fd) { return ftruncate(fd, 0); }
bool Replace(const Place& place, const std::string& from) {
    return renameat(place.folder, from.c_str(), place.folder, place.name.c_str()) == 0;
}
void Remove(const Place& place, const std::string& name) { unlinkat(place.folder, name.c_str(), 0); }
// A new file with no name in the folder of `place`, where nothing stands:
// it takes the name only by GiveName, and is gone with its last descriptor
// otherwise, so that nothing is left that could not be removed.
int CreateUnnamed(const Place& place) { return openat(place.folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); }
// Gives the unnamed file `fd` the name of `place`; refused when something
// stands there by now.
bool GiveName(const Place& place, int fd) {
    return linkat(AT_FDCWD, DescriptorPath(fd).c_str(), place.folder, place.name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}
void Release(Place& place) {
    if (place.folder >= 0) close(place.folder);
    if (place.node >= 0) close(place.node);
    place = Place();
}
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

#ifndef _WIN32
// A device or a pipe, written where it is.
std::FILE* OpenWhereItIs(const Place& place, bool& changed) { return StreamOf(OpenChecked(place, changed)); }
#endif

// A name beside `target` that the dump may be written under, in `name`:
// FILE.partial-PID-RANDOM, RANDOM 16 hexadecimal digits that nobody can
// foresee, so that no other user can take the name before the run makes it
// (the process ID alone would tell the names of the runs to come). A long
// file name is cut so that the name stays within what a file system takes.
// False, with what each random source answered in `failure`, when none gave
// a random part.
bool PartialName(const std::string& target, std::string& name, std::string& failure) {
    std::string random;
    if (!RandomPart(random, failure)) return false;
    const std::string suffix = ".partial-" + std::to_string(ProcessId()) + "-" + random;
    std::size_t end = target.size();
    const std::size_t nameStart = qzhost::FolderOf(target).size();
    if (end - nameStart + suffix.size() > kNameMax) end = nameStart + (kNameMax - suffix.size());
    name = target.substr(0, end) + suffix;
    return true;
}

// How many names are tried, each found taken, before the run gives up.
constexpr int kNameAttempts = 100;

// The run's own file `name` beside `place` removed, or put in its place, and
// forgotten by the interrupt handler as one step: once freed, the name may be
// made again by another, and an interrupt must not remove that.
void RemoveOwn(const Place& place, const std::string& name) {
    const InterruptsHeld held;
    Remove(place, name);
    KeepOnInterrupt();
}
// Once the file is in place the run has gone through: from the same step on,
// a signal ends it with `status`, its exit code, so that a run ended by one
// is a run that left the file as it was.
bool PutInPlace(const Place& place, const std::string& name, int status) {
    const InterruptsHeld held;
    if (!Replace(place, name)) return false;
    EndInterruptsWith(status);
    KeepOnInterrupt();
    return true;
}
bool NameInPlace(const Place& place, int fd, int status) {
    const InterruptsHeld held;
    if (!GiveName(place, fd)) return false;
    EndInterruptsWith(status);
    return true;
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
constexpr char kChanged[] =
    "what stands there changed while it was being opened (another file or a link in its place); nothing was written";

std::string WritingFailed(const std::string& path, int error) {
    return "writing the equation file " + path + " failed: " + std::strerror(error);
}

}  // namespace

EquationOutput::EquationOutput() { EndInterruptsBySignal(); }

EquationOutput::~EquationOutput() { Discard(); }

bool EquationOutput::Open(const std::string& path, std::string& error) {
    Discard();
    m_path = path;
    if (path.empty()) {
        error = CannotWrite("\"\"", ENOENT);
        return false;
    }
    if (path == "-") return OpenStandardOutput(error);
    int mode = -1;
    std::string link;
    const PathKind kind = KindOf(path, m_place, link, mode);
    const int walkError = errno;
    const std::string another = "it is another user's ";
    bool changed = false;
    int failed = 0;  // why no file could be made beside it
    switch (kind) {
        case PathKind::Unreachable: error = CannotWrite(path, walkError); return false;
        case PathKind::Folder: error = CannotWrite(path, EISDIR); return false;
        case PathKind::StandardOutput: Release(m_place); return OpenStandardOutput(error);
        case PathKind::StandardError:
            error = CannotWrite(path, "it is standard error, where the run's messages go");
            return false;
        case PathKind::AnotherUsersFile: error = CannotWrite(path, another + "file" + kInASharedFolder); return false;
        case PathKind::AppendOnlyFile:
            error = CannotWrite(path, "it is append-only: no new file may take its place, and it may not be emptied");
            return false;
        case PathKind::ImmutableFile:
            error = CannotWrite(path, "it is immutable: it may be neither written nor replaced");
            return false;
        case PathKind::MissingInAppendOnlyFolder: return OpenUnnamed(error);
        case PathKind::AnotherUsersFifo: error = CannotWrite(path, another + "FIFO" + kInASharedFolder); return false;
        case PathKind::AnotherUsersSocket:
            error = CannotWrite(path, another + "socket" + kInASharedFolder);
            return false;
        case PathKind::FolderUnknown:
            error = CannotWrite(path, "it is another process's descriptor, and no name leads to what it is open on: "
                                      "the folder it stands in, whose rules it keeps, cannot be known");
            return false;
        case PathKind::ProcessFile:
            error = CannotWrite(path, "it is a link of /proc that is neither a folder nor a descriptor (what a "
                                      "process runs or maps): it is never written");
            return false;
        case PathKind::AnotherUsersLink:
            error = CannotWrite(path, (link == path ? "it is another user's link"
                                                    : "it leads through " + link + ", another user's link") +
                                          kInASharedFolder);
            return false;
        case PathKind::Other:
            // A device or a pipe: there is nothing to keep, and nothing may
            // take its place.
            m_whereItIs = true;
            m_file = OpenWhereItIs(m_place, changed);
            if (!m_file) error = CannotWrite(path, changed ? std::string(kChanged) : std::strerror(errno));
            return m_file != nullptr;
        case PathKind::Missing: return OpenBeside(-1, error, failed);
        case PathKind::File:
        case PathKind::FileInPlace: break;
    }
    // A file that is there but may not be written is refused, as writing it
    // in place would be, rather than replaced.
    if (!Writable(m_place)) {
        error = CannotWrite(path, errno);
        return false;
    }
    if (kind == PathKind::FileInPlace) return OpenInPlace(error);
    if (OpenBeside(mode, error, failed)) return true;
    return InPlaceWillDo(failed) && OpenInPlace(error);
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

// A name of its own beside the file, in the same folder, so that putting it
// in place is a rename. A name found taken is another's: it is neither
// followed nor removed, and another name is tried. An interrupt removes the
// run's own name, and only that. Where the random source gives nothing no
// name is drawn at all, and the run is refused: nothing else is tried.
bool EquationOutput::OpenBeside(int mode, std::string& error, int& failed) {
    int fd = -1, created = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && created == EEXIST; ++attempt) {
        std::string noRandom;
        if (!PartialName(m_place.name, m_partial, noRandom)) {
            error = CannotWrite(m_path, "no name can be drawn for the new file beside it: the system's random source "
                                        "gave nothing (" + noRandom + ")");
            m_partial.clear();
            failed = 0;
            return false;
        }
        const InterruptsHeld held;
        fd = CreateNew(m_place, m_partial, mode);
        created = fd < 0 ? errno : 0;
        if (fd >= 0) RemoveOnInterrupt(m_place.folder, m_partial);
    }
    if (fd >= 0 && (m_file = StreamOf(fd))) return true;
    error = CannotWrite(m_path, fd < 0 ? created : errno);
    if (fd >= 0) RemoveOwn(m_place, m_partial);
    KeepOnInterrupt();
    m_partial.clear();
    failed = created;
    return false;
}

// The file itself, opened now (so that a file that cannot be written is
// refused before any work) and emptied only when the dump begins.
bool EquationOutput::OpenInPlace(std::string& error) {
    bool changed = false;
    m_file = StreamOf(OpenChecked(m_place, changed));
    if (!m_file) {
        error = CannotWrite(m_path, changed ? std::string(kChanged) : std::strerror(errno));
        return false;
    }
    error.clear();
    m_emptyAtBegin = true;
    return true;
}

// Where nothing stands, in an append-only folder: a file made there under
// any name could be neither renamed nor removed, so it is made with none,
// and takes its name when the run went through. Refused where the file
// system makes no file without a name.
bool EquationOutput::OpenUnnamed(std::string& error) {
    const int fd = CreateUnnamed(m_place);
    int failed = errno;
    if (fd >= 0) {
        m_unnamed = Dup(fd);
        if (m_unnamed >= 0 && (m_file = StreamOf(fd))) return true;
        failed = errno;
        if (m_unnamed < 0) Close(fd);
    }
    Discard();
    error = fd < 0 && (failed == EOPNOTSUPP || failed == EISDIR)
                ? CannotWrite(m_path, "its folder is append-only: a file made there could be neither renamed nor "
                                      "removed")
                : CannotWrite(m_path, failed);
    return false;
}

std::FILE* EquationOutput::Begin() {
    if (m_file && m_emptyAtBegin) {
        m_emptyAtBegin = false;
        // A run whose report was lost leaves the file as it was: the dump
        // goes nowhere, and Commit tells of standard output.
        std::string lost;
        if (!StandardOutputSettled(lost)) {
            std::fclose(m_file);
            m_file = std::fopen(kNullDevice, "w");
        } else if (Empty(FileNumber(m_file)) != 0) {
            // Nothing goes into a file that keeps its old end: the dump goes
            // nowhere, and Commit reports why.
            m_beginError = errno;
            std::fclose(m_file);
            m_file = std::fopen(kNullDevice, "w");
        } else {
            m_written = true;
        }
    } else if (m_file && m_whereItIs) {
        m_written = true;
    }
    return m_file;
}

bool EquationOutput::Commit(int status, std::string& error) {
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
    // What the run says once the file holds the dump is made now: from the
    // step that puts it in place on, nothing the run does needs memory, so
    // that a refusal cannot end it with a message that reads as if the file
    // were as it was.
    if (!toStandardOutput) PrepareEquationFileNote(m_path);
    // The report goes with the file: a run whose report was lost replaces
    // nothing, as a refused run does. A file written where it is holds the
    // dump by now, and the message says so.
    std::string lost;
    if (!toStandardOutput && !StandardOutputSettled(lost)) {
        if (m_written) NoteEquationFileWritten();
        error = "cannot write to standard output: " + lost + EquationFileNote();
        Discard();
        return false;
    }
    if (m_unnamed >= 0) {
        if (!NameInPlace(m_place, m_unnamed, status)) {
            error = CannotWrite(m_path, errno);
            Discard();
            return false;
        }
        Close(m_unnamed);
        m_unnamed = -1;
    } else if (!m_partial.empty()) {
        if (!PutInPlace(m_place, m_partial, status)) {
            error = "cannot put the equation file in place of " + m_path + ": " + std::strerror(errno);
            Discard();
            return false;
        }
        m_partial.clear();
    }
    // The run has gone through: an interrupt from now on ends it with its
    // exit code (for a file put in place, from the step that gave it its
    // name on).
    EndInterruptsWith(status);
    if (!toStandardOutput) NoteEquationFileWritten();
    Release(m_place);
    return true;
}

void EquationOutput::Discard() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    if (m_unnamed >= 0) Close(m_unnamed);  // and the file with it
    m_unnamed = -1;
    if (!m_partial.empty()) RemoveOwn(m_place, m_partial);
    KeepOnInterrupt();
    m_partial.clear();
    Release(m_place);
    m_emptyAtBegin = false;
    m_whereItIs = false;
    m_written = false;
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
