// Preloaded into the host program by the tests (LD_PRELOAD): the system's
// random source refused, as a sandbox or a service manager that filters
// system calls refuses it. getrandom fails with the errno that
// QZ_REFUSE_GETRANDOM names (EPERM, ENOSYS, EAGAIN or EINTR), or gives no
// bytes at all for NOTHING (a filter's errno 0); with
// QZ_REFUSE_URANDOM set (not empty) as well, opening /dev/urandom fails with ENOENT, as
// where no device stands there.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/types.h>

#include "tests/preload/open_calls.h"

namespace {

int Refusal(const char* name) {
    if (std::strcmp(name, "EPERM") == 0) return EPERM;
    if (std::strcmp(name, "ENOSYS") == 0) return ENOSYS;
    if (std::strcmp(name, "EAGAIN") == 0) return EAGAIN;
    if (std::strcmp(name, "EINTR") == 0) return EINTR;
    if (std::strcmp(name, "NOTHING") == 0) return 0;
    return EIO;
}

}  // namespace

int qzpreload::Opening(int, const char* name, int, const std::function<int()>& open) {
    const char* device = std::getenv("QZ_REFUSE_URANDOM");
    if (name && device && *device && std::strcmp(name, "/dev/urandom") == 0) {
        errno = ENOENT;
        return -1;
    }
    return open();
}

extern "C" ssize_t getrandom(void* into, size_t size, unsigned int flags) {
    if (const char* refused = std::getenv("QZ_REFUSE_GETRANDOM")) {
        errno = Refusal(refused);
        return errno ? -1 : 0;
    }
    static const auto real = qzpreload::Real<ssize_t (*)(void*, size_t, unsigned int)>("getrandom");
    return real(into, size, flags);
}
