// Preloaded into the host program by the tests (LD_PRELOAD): each file the
// program makes with open or openat (O_CREAT) has its permission bits
// noted, in octal, one line each, in the file QZ_NEW_FILE_MODES names, as
// the file stands the moment it is made, before the program can change
// them. Each regular file the program takes a stream on (fdopen), which it
// does once the file is ready and before it writes anything into it, is
// noted in the file QZ_NEW_FILE_STREAMS names as it stands then: its name,
// its permission bits in octal, its group, and its access ACL as the bytes
// of its extended attribute in hex ("-" for none).
#include <cstdio>
#include <cstdlib>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "tests/preload/open_calls.h"

namespace {

using OpenFunction = int (*)(const char*, int, ...);
using FdOpenFunction = FILE* (*)(int, const char*);

// Appends `line` to the file the variable `log` names, if any.
void Note(const char* log, const std::string& line) {
    const char* name = std::getenv(log);
    if (!name) return;
    static const auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
    const int out = real(name, O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (out < 0) return;
    [[maybe_unused]] const ssize_t written = write(out, line.data(), line.size());
    close(out);
}

std::string Octal(unsigned bits) {
    char text[16];
    std::snprintf(text, sizeof text, "%o", bits);
    return text;
}

int Opened(const char* name, int fd, int flags) {
    struct stat st {};
    if (fd >= 0 && (flags & O_CREAT) && fstat(fd, &st) == 0)
        Note("QZ_NEW_FILE_MODES", std::string(name) + " " + Octal(st.st_mode & 07777) + "\n");
    return fd;
}

void NoteStream(int fd) {
    struct stat st {};
    if (!std::getenv("QZ_NEW_FILE_STREAMS") || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    char name[4096];
    const ssize_t length = readlink(self.c_str(), name, sizeof name - 1);
    name[length < 0 ? 0 : length] = '\0';
    std::string bytes(4096, '\0'), acl;
    const ssize_t size = fgetxattr(fd, "system.posix_acl_access", bytes.data(), bytes.size());
    for (ssize_t i = 0; i < size; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]));
        acl += hex;
    }
    Note("QZ_NEW_FILE_STREAMS", std::string(name) + " " + Octal(st.st_mode & 07777) + " " +
                                    std::to_string(st.st_gid) + " " + (acl.empty() ? "-" : acl) + "\n");
}

}  // namespace

int qzpreload::Opening(int, const char* name, int flags, const std::function<int()>& open) {
    return Opened(name, open(), flags);
}

extern "C" {

FILE* fdopen(int fd, const char* mode) {
    NoteStream(fd);
    static const auto real = reinterpret_cast<FdOpenFunction>(dlsym(RTLD_NEXT, "fdopen"));
    return real(fd, mode);
}

}  // extern "C"
