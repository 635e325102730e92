// Preloaded into the host program by the tests (LD_PRELOAD): a signal that
// comes just as a write to standard error returns. With
// QZ_SIGNAL_AT_WRITE=S and QZ_SIGNAL_AT_WRITE_CALL=N the program sends
// itself the signal S (a number) as the N-th write(2) to descriptor 2
// returns, whatever it wrote.
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <unistd.h>

#include "tests/preload/real_call.h"

namespace {

long Setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::atol(value) : 0;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    static const auto real = qzpreload::Real<ssize_t (*)(int, const void*, size_t)>("write");
    const ssize_t written = real(fd, data, size);
    if (fd != 2) return written;
    static long calls = 0;
    if (++calls == Setting("QZ_SIGNAL_AT_WRITE_CALL")) {
        const int error = errno;
        raise(static_cast<int>(Setting("QZ_SIGNAL_AT_WRITE")));
        errno = error;
    }
    return written;
}
