// A socket bound at a path of the test's folder, as a user may leave one in
// a shared folder. The address a socket is bound at holds a path of at most
// 107 bytes, and a test's folder in a deep temporary folder (TMPDIR) is
// often longer than that: such a path is reached from its folder, through
// the folder's descriptor, never cut to fit, which would bind the socket at
// another name than the test's, outside its folder.
#pragma once
#ifndef _WIN32

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace qztest {

// A socket of this process bound at `path`: its descriptor, or -1 with the
// reason in `error`.
inline int BoundSocket(const std::string& path, std::string& error) {
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::string name = path;
    int folder = -1;
    if (name.size() >= sizeof address.sun_path) {
        // The folder held open, the socket named from it: /proc/self/fd/N/NAME.
        const std::filesystem::path at(path);
        folder = open(at.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) {
            error = "cannot open the folder of " + path + ": " + std::strerror(errno);
            return -1;
        }
        name = "/proc/self/fd/" + std::to_string(folder) + "/" + at.filename().string();
    }
    int fd = -1;
    if (name.size() >= sizeof address.sun_path) {
        error = "the name of " + path + " is too long for a socket's address";
    } else {
        name.copy(address.sun_path, name.size());
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            error = "cannot bind a socket at " + path + ": " + std::strerror(errno);
            if (fd >= 0) close(fd);
            fd = -1;
        }
    }
    if (folder >= 0) close(folder);
    return fd;
}

}  // namespace qztest

#endif
