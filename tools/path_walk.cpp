#include "tools/path_walk.h"

#ifndef _WIN32
#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace qztool {
namespace {

// The file system of /proc, whose links (/proc/self/fd/1, /proc/self/cwd)
// are the system's own: one to a pipe names no file.
constexpr long kProcFileSystem = 0x9fa0;

// The longest chain of links the system follows.
constexpr int kMostLinks = 40;

bool InProc(int folder) {
    struct statfs fs {};
    return fstatfs(folder, &fs) == 0 && static_cast<long>(fs.f_type) == kProcFileSystem;
}

int OpenPlace(int folder, const char* name, int follow) {
    return openat(folder, name, O_PATH | O_CLOEXEC | follow);
}

// The names of `text` still to be followed, pushed last first.
void Push(std::vector<std::string>& names, const std::string& text) {
    for (std::size_t end = text.size(); end != std::string::npos;) {
        const std::size_t slash = end == 0 ? std::string::npos : text.rfind('/', end - 1);
        const std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
        if (end > begin) names.push_back(text.substr(begin, end - begin));
        end = slash;
    }
}

// How the path given names `name` in the folder it reached, for messages:
// a folder reached has no link on its way, so ".." is the one before it.
std::string Named(const std::string& reached, const std::string& name) {
    if (name == ".") return reached.empty() ? "." : reached;
    const std::size_t slash = reached.rfind('/');
    if (name == ".." && !reached.empty() && reached.compare(slash + 1, std::string::npos, "..") != 0)
        return slash == std::string::npos ? "" : reached.substr(0, std::max<std::size_t>(slash, 1));
    std::string named = reached;
    if (!named.empty() && named.back() != '/') named += '/';
    return named += name;
}

PathEnd Unreachable(int error) {
    PathEnd end;
    end.error = error;
    return end;
}

PathEnd FolderUnknown() {
    PathEnd end;
    end.kind = PathEnd::Kind::FolderUnknown;
    return end;
}

// Whether `folder`, in /proc, holds the running process's own descriptors:
// /proc/self/fd (as /dev/fd, and /proc/PID/fd with its own PID, name it) or
// /proc/thread-self/fd.
bool IsOwnDescriptors(int folder) {
    struct stat st {}, own {};
    if (fstat(folder, &st) != 0) return false;
    for (const char* name : {"/proc/self/fd", "/proc/thread-self/fd"})
        if (stat(name, &own) == 0 && SameFile(st, own)) return true;
    return false;
}

// Whether `folder`, in /proc, holds a process's descriptors: the fd folder
// of a process or of one of its threads, whatever name reached it.
bool IsDescriptors(int folder) {
    char name[PATH_MAX];
    const ssize_t n = readlink(DescriptorPath(folder).c_str(), name, sizeof name);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof name) return false;
    const std::string text(name, static_cast<std::size_t>(n));
    const std::size_t slash = text.rfind('/');
    return slash != std::string::npos && text.compare(slash, std::string::npos, "/fd") == 0;
}

// A link of /proc to what is neither a folder nor a descriptor: the file a
// process runs (exe) or maps (map_files/...), which writing would destroy
// under it. Refused with the reason the system's own open gives ("Text file
// busy" for a program that runs), and refused all the same where that open
// would take it (a library mapped by a process).
PathEnd ProcessFile(int folder, const std::string& name, const struct stat& st) {
    if (S_ISREG(st.st_mode)) {
        const int probe = openat(folder, name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (probe < 0) return Unreachable(errno);
        close(probe);
    }
    PathEnd end;
    end.kind = PathEnd::Kind::ProcessFile;
    return end;
}

PathEnd Walk(const std::string& path, bool byItsName);

// What another process's descriptor (or another link of /proc) leads to
// keeps the rules of the folder it stands in, as it would named by its path:
// it is followed by the name the system gives it, the link's text, and must
// be the very file that name reaches. Where no name reaches it (a pipe, a
// memfd, a file deleted since, one under another root), the folder cannot
// be known.
PathEnd ByItsName(const std::string& text, const struct stat& reached) {
    if (text.empty() || text[0] != '/') return FolderUnknown();
    PathEnd end = Walk(text, true);
    if (end.kind == PathEnd::Kind::AnotherUsersLink) return end;
    if (end.kind == PathEnd::Kind::Found && end.folder && SameFile(end.status, reached)) return end;
    return FolderUnknown();
}

}  // namespace

void Descriptor::Reset(int fd) {
    if (m_fd >= 0) close(m_fd);
    m_fd = fd;
}

bool IsShared(const struct stat& folder) { return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH); }

bool IsAnotherUsers(const struct stat& st, const struct stat& folder) {
    return st.st_uid != geteuid() && st.st_uid != folder.st_uid;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT);
}

PathEnd WalkPath(const std::string& path) { return Walk(path, false); }

namespace {

// `byItsName`: the path is the name of what another process's descriptor
// leads to, which must lead there itself.
PathEnd Walk(const std::string& path, bool byItsName) {
    if (path.empty()) return Unreachable(ENOENT);
    const bool absolute = path[0] == '/';
    std::string reached = absolute ? "/" : "";  // "": the current folder
    Descriptor folder(open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return Unreachable(errno);
    // A path that ends in "/" names a folder, whatever it leads to.
    bool folderOnly = path.back() == '/';
    std::vector<std::string> names;  // what is left to follow, last first
    Push(names, path);
    if (names.empty()) names.push_back(".");
    for (int links = 0;;) {
        const std::string name = std::move(names.back());
        names.pop_back();
        const bool last = names.empty();
        const std::string named = Named(reached, name);
        Descriptor node(OpenPlace(folder.Get(), name.c_str(), O_NOFOLLOW));
        struct stat st {};
        if (node && fstat(node.Get(), &st) != 0) return Unreachable(errno);
        if (!node) {
            if (errno != ENOENT || !last) return Unreachable(errno);
            // What names a folder is no file to make, as the system's own
            // open tells.
            if (folderOnly) return Unreachable(EISDIR);
            PathEnd end;
            if (fstat(folder.Get(), &end.folderStatus) != 0) return Unreachable(errno);
            end.kind = PathEnd::Kind::Missing;
            end.folder = std::move(folder);
            end.name = name;
            return end;
        }
        if (S_ISLNK(st.st_mode)) {
            struct stat in {};
            if (fstat(folder.Get(), &in) != 0) return Unreachable(errno);
            if (IsShared(in) && IsAnotherUsers(st, in)) {
                PathEnd end;
                end.kind = PathEnd::Kind::AnotherUsersLink;
                end.link = named;
                return end;
            }
            if (++links > kMostLinks) return Unreachable(ELOOP);
            char to[PATH_MAX];
            const ssize_t n = readlinkat(node.Get(), "", to, sizeof to);
            if (n < 0) return Unreachable(errno);
            if (n == 0 || static_cast<std::size_t>(n) >= sizeof to) return Unreachable(n ? ENAMETOOLONG : ENOENT);
            const std::string text(to, static_cast<std::size_t>(n));
            if (InProc(folder.Get())) {
                // The system's own link is followed by the system, to where
                // it leads and no further, whatever its text says: a pipe
                // or a socket has a text that is no path, and a memfd or a
                // file deleted or renamed since it was opened one that names
                // no file there ("/memfd:NAME (deleted)").
                Descriptor jumped(OpenPlace(folder.Get(), name.c_str(), 0));
                if (!jumped || fstat(jumped.Get(), &st) != 0) return Unreachable(errno);
                // A descriptor open on a link itself (O_PATH): the system's
                // open goes no further.
                if (S_ISLNK(st.st_mode)) return Unreachable(ELOOP);
                if (S_ISDIR(st.st_mode) && !last) {
                    folder = std::move(jumped);
                    reached = named;
                    continue;
                }
                if (!S_ISDIR(st.st_mode) && (!last || folderOnly)) return Unreachable(ENOTDIR);
                // What a process runs or maps (exe, map_files/...) is no
                // descriptor of the run's: never written.
                if (!S_ISDIR(st.st_mode) && !IsDescriptors(folder.Get())) return ProcessFile(folder.Get(), name, st);
                // Only the run's own descriptors are written where they are,
                // held by no folder.
                if (!S_ISDIR(st.st_mode) && !IsOwnDescriptors(folder.Get()))
                    return byItsName ? FolderUnknown() : ByItsName(text, st);
                PathEnd end;
                end.kind = PathEnd::Kind::Found;
                end.name = named;
                end.node = std::move(jumped);
                end.status = st;
                return end;
            }
            if (text[0] == '/') {
                folder = Descriptor(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (!folder) return Unreachable(errno);
                reached.assign(1, '/');
            }
            // A text that ends in "/" names a folder, as the path does.
            if (last && text.back() == '/') folderOnly = true;
            Push(names, text);
            // A text of slashes alone ("/", "///") leads to the root folder
            // itself.
            if (names.empty()) names.push_back(".");
            continue;
        }
        if (last) {
            if (folderOnly && !S_ISDIR(st.st_mode)) return Unreachable(ENOTDIR);
            PathEnd end;
            if (fstat(folder.Get(), &end.folderStatus) != 0) return Unreachable(errno);
            end.kind = PathEnd::Kind::Found;
            end.folder = std::move(folder);
            end.name = name;
            end.node = std::move(node);
            end.status = st;
            return end;
        }
        if (!S_ISDIR(st.st_mode)) return Unreachable(ENOTDIR);
        folder = std::move(node);
        reached = named;
    }
}

}  // namespace

}  // namespace qztool

#endif
