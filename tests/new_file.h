// A file the test plants: made new under its name, never written through
// what stood there before (a link, a FIFO, another's file), with its owner
// and mode set through the open descriptor, not by name again.
#pragma once
#ifndef _WIN32

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qztest {

// Makes the file `path` holding `text`, of `owner` and `group` (unchanged
// where -1) and of mode `mode`. Returns "" when made, else why not: a name
// found taken is left as it was.
inline std::string PutNew(const std::string& path, const std::string& text, mode_t mode,
                          uid_t owner = static_cast<uid_t>(-1), gid_t group = static_cast<gid_t>(-1)) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return path + ": " + (errno == EEXIST ? "the name is taken already" : std::strerror(errno));
    std::string error;
    for (std::size_t done = 0; error.empty() && done < text.size();) {
        const ssize_t put = write(fd, text.data() + done, text.size() - done);
        if (put <= 0) error = path + ": " + std::strerror(errno);
        else done += static_cast<std::size_t>(put);
    }
    // The owner first: a change of owner clears the set-ID bits of the mode.
    if (error.empty() && fchown(fd, owner, group) != 0) error = path + ": " + std::strerror(errno);
    if (error.empty() && fchmod(fd, mode) != 0) error = path + ": " + std::strerror(errno);
    if (close(fd) != 0 && error.empty()) error = path + ": " + std::strerror(errno);
    return error;
}

}  // namespace qztest

#endif
