// A path followed a name at a time through open descriptors, as the system
// follows it, so that what is checked on the way is what is written at the
// end: each name is opened in the folder reached before it, without
// following it, and nothing is looked up by its whole name again. Another
// user's link in a shared folder (the sticky bit, and anyone may write into
// it, as /tmp) ends the walk where it is met: it is not followed, on the way
// or at the end, for root too. POSIX systems only.
#pragma once
#ifndef _WIN32
#include <string>

#include <sys/stat.h>

namespace qztool {

// An open descriptor, closed with its owner.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(Descriptor&& other) noexcept : m_fd(other.Release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_fd; }
    int Release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void Reset(int fd = -1);
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The name in /proc of what the descriptor `fd` is open on: that very file,
// whatever name it has now, or none (a memfd, a file deleted since).
inline std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Where a path ends.
struct PathEnd {
    enum class Kind {
        Unreachable,       // the system could not follow it: `error` tells why
        Missing,           // nothing stands at `name` in `folder`
        Found,             // `node` stands there
        AnotherUsersLink,  // `link` is another user's link in a shared folder
        FolderUnknown,     // another process's descriptor of what no name reaches
        ProcessFile,       // a link of /proc to what a process runs or maps, not a descriptor
    };
    Kind kind = Kind::Unreachable;
    int error = 0;
    // The folder the last name stands in (where a link leads, for a link at
    // the end), opened as a place (O_PATH). None for what the running
    // process's own descriptors lead to (standard output's pipe, as
    // /dev/stdout names it): what another process's descriptor leads to is
    // found by its name, in its folder, or not at all (FolderUnknown).
    Descriptor folder;
    struct stat folderStatus {};
    std::string name;
    Descriptor node;  // Found: what stands there, opened as a place, not followed
    struct stat status {};
    std::string link;  // AnotherUsersLink: its path, as far as the path given names it
};

PathEnd WalkPath(const std::string& path);

// A shared folder: one with the sticky bit that anyone may write into.
bool IsShared(const struct stat& folder);
// Another user's: neither the user's nor the folder's owner's.
bool IsAnotherUsers(const struct stat& st, const struct stat& folder);
// Whether `a` and `b` are the same file of the same kind.
bool SameFile(const struct stat& a, const struct stat& b);

}  // namespace qztool

#endif
