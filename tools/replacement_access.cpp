#include "tools/replacement_access.h"

#ifndef _WIN32

#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include <sys/xattr.h>
#include <unistd.h>

#include "tools/path_walk.h"

namespace qztool {
namespace {

// The access ACL as its extended attribute holds it: a version word, then
// one entry per user, group or class, each a tag, permission bits and an id
// (16, 16 and 32 bits, little-endian). A file with no ACL beyond its
// permission bits has no such attribute.
constexpr char kAccessAcl[] = "system.posix_acl_access";
constexpr std::size_t kHeader = 4, kEntry = 8;
constexpr unsigned kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;

// Whether `error` tells of a file system without ACLs (ENOTSUP is the same
// number on Linux).
bool WithoutAcls(int error) { return error == EOPNOTSUPP; }

ssize_t ReadAccessAcl(int fd, void* into, std::size_t size) {
    const ssize_t n = fgetxattr(fd, kAccessAcl, into, size);
    if (n >= 0 || errno != EBADF) return n;
    // An O_PATH descriptor gives no attributes; its name in /proc does.
    return getxattr(DescriptorPath(fd).c_str(), kAccessAcl, into, size);
}

// The access ACL of the file `fd`, empty where it has none: 0, or the errno
// of what failed.
int AccessAclOf(int fd, std::vector<unsigned char>& acl) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ReadAccessAcl(fd, nullptr, 0);
        if (size < 0) break;
        acl.resize(static_cast<std::size_t>(size));
        const ssize_t n = ReadAccessAcl(fd, acl.data(), acl.size());
        if (n >= 0) {
            acl.resize(static_cast<std::size_t>(n));
            return 0;
        }
        if (errno != ERANGE) break;  // ERANGE: it grew meanwhile
    }
    const int error = errno;
    acl.clear();
    return error == ENODATA || WithoutAcls(error) ? 0 : error;
}

unsigned Field16(const std::vector<unsigned char>& acl, std::size_t at) {
    return acl[at] | static_cast<unsigned>(acl[at + 1]) << 8;
}

// `acl` for a new file whose group is not the one the ACL was made for:
// the group class (the mask, or the owning group's entry where there is no
// mask) gets nothing, and the others only what the owning group had as
// well. `other` takes their bits. EINVAL for what is no ACL.
int NarrowedForAnotherGroup(std::vector<unsigned char>& acl, mode_t& other) {
    if (acl.size() < kHeader || (acl.size() - kHeader) % kEntry != 0) return EINVAL;
    std::size_t groupClass = 0, others = 0;  // where their bits stand; 0: no such entry
    unsigned groupBits = 07, maskBits = 07;
    for (std::size_t at = kHeader; at < acl.size(); at += kEntry) {
        const unsigned tag = Field16(acl, at), bits = Field16(acl, at + 2) & 07;
        if (tag == kGroupObj) groupBits = bits;
        if (tag == kMask) maskBits = bits;
        if (tag == kOther) others = at + 2;
        if (tag == kMask || (tag == kGroupObj && !groupClass)) groupClass = at + 2;
    }
    if (!groupClass || !others) return EINVAL;
    other = static_cast<mode_t>(Field16(acl, others) & groupBits & maskBits & 07);
    acl[groupClass] = acl[groupClass + 1] = 0;
    acl[others] = static_cast<unsigned char>(other);
    acl[others + 1] = 0;
    return 0;
}

}  // namespace

int GiveAccessOf(int newFd, int targetFd, const struct stat& target) {
    std::vector<unsigned char> acl;
    if (const int error = AccessAclOf(targetFd, acl)) return error;
    struct stat made {};
    if (fstat(newFd, &made) != 0) return errno;
    // The group first, while the file has no group or other bits.
    const bool groupGiven =
        made.st_gid == target.st_gid || fchown(newFd, static_cast<uid_t>(-1), target.st_gid) == 0;
    if (!groupGiven && errno != EPERM && errno != EINVAL) return errno;  // EINVAL: a group unknown here
    mode_t mode = target.st_mode & 0777;
    if (!groupGiven) {
        mode_t other = mode & (mode >> 3) & 07;
        if (!acl.empty())
            if (const int error = NarrowedForAnotherGroup(acl, other)) return error;
        mode = (mode & 0700) | other;
    }
    // Setting an ACL sets the group and other bits from it; the bits given
    // after agree with it.
    if (acl.empty() ? fremovexattr(newFd, kAccessAcl) != 0 && errno != ENODATA && !WithoutAcls(errno)
                    : fsetxattr(newFd, kAccessAcl, acl.data(), acl.size(), 0) != 0)
        return errno;
    return fchmod(newFd, mode) == 0 ? 0 : errno;
}

}  // namespace qztool

#endif
