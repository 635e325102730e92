// A pipe that nobody reads, full to the last byte: a standard stream of the
// host program that takes nothing, for a test that makes it wait there.
#pragma once
#ifndef _WIN32

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace qztest {

// Fills the pipe whose writing end is `fd` to the last byte, through a
// writing end of its own that does not wait: false when it could not.
inline bool Fill(int fd) {
    const int own = open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (own < 0) return false;
    const std::string block(4096, 'x');
    while (write(own, block.data(), block.size()) > 0) {
    }
    while (write(own, "x", 1) > 0) {
    }
    const bool full = errno == EAGAIN;
    close(own);
    return full;
}

}  // namespace qztest

#endif
