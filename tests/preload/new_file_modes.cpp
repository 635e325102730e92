// Preloaded into the host program by the tests (LD_PRELOAD): each file the
// program makes with open(O_CREAT) has its permission bits noted, in octal,
// one line each, in the file QZ_NEW_FILE_MODES names, as the file stands the
// moment it is made, before the program can change them.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using OpenFunction = int (*)(const char*, int, ...);

int Opened(const char* name, int fd, int flags) {
    const char* log = std::getenv("QZ_NEW_FILE_MODES");
    struct stat st {};
    if (fd < 0 || !(flags & O_CREAT) || !log || fstat(fd, &st) != 0) return fd;
    static const auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
    const int out = real(log, O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (out >= 0) {
        dprintf(out, "%s %o\n", name, static_cast<unsigned>(st.st_mode & 07777));
        close(out);
    }
    return fd;
}

mode_t ModeOf(int flags, va_list args) { return (flags & O_CREAT) ? static_cast<mode_t>(va_arg(args, int)) : 0; }

}  // namespace

extern "C" {

int open(const char* name, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    static const auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
    return Opened(name, real(name, flags, mode), flags);
}

// The same call where files are opened with 64-bit offsets by name.
int open64(const char* name, int flags, ...) __attribute__((alias("open")));

}  // extern "C"
