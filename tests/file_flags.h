// The attributes that a file system keeps even from root (append-only and
// immutable, as chattr sets them), set by the tests that need a file or a
// folder of either kind, on a file system of their own in a mount namespace
// of their own (own_mount_namespace.h), and read by the test that checks
// none is left. Linux only; setting them takes root.
#pragma once
#ifndef _WIN32

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace qztest {

constexpr int kNoFlags = 0, kAppendOnly = FS_APPEND_FL, kImmutable = FS_IMMUTABLE_FL;

// Gives `path` the attributes `flags` of the two (its others kept): 0, or the
// errno of what failed.
inline int SetFileFlags(const std::string& path, int flags) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int now = 0;
    int error = fd < 0 || ioctl(fd, FS_IOC_GETFLAGS, &now) != 0 ? errno : 0;
    now = (now & ~(kAppendOnly | kImmutable)) | flags;
    if (!error && ioctl(fd, FS_IOC_SETFLAGS, &now) != 0) error = errno;
    if (fd >= 0) close(fd);
    return error;
}

// The attributes of the two that `path` has (a link is not followed), or -1
// when they cannot be read.
inline int FileFlags(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    int now = 0;
    const bool read = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &now) == 0;
    if (fd >= 0) close(fd);
    return read ? now & (kAppendOnly | kImmutable) : -1;
}

}  // namespace qztest

#endif
