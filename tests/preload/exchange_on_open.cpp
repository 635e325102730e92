// Preloaded into the host program by the tests (LD_PRELOAD): plays the other
// user of a shared folder who swaps what stands at a path for a link of
// theirs while the program looks at it. At the program's first open of a
// file whose name is that of QZ_EXCHANGE_PATH (by any of the calls that open
// by name), QZ_EXCHANGE_WITH is exchanged with what stands at
// QZ_EXCHANGE_PATH, or moved there where nothing stands: before the open
// when QZ_EXCHANGE_AT is "before", after it otherwise. Once per run, in the
// host program only.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include "tests/preload/open_calls.h"

namespace {

const char* LastName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

bool InTheProgram() { return std::strcmp(program_invocation_short_name, "qzhostprog") == 0; }

// Whether `name` is the watched path's name, the first time it is.
bool Watched(const char* name) {
    static bool done = false;
    const char* path = std::getenv("QZ_EXCHANGE_PATH");
    if (done || !name || !path || !std::getenv("QZ_EXCHANGE_WITH") || !InTheProgram() ||
        std::strcmp(LastName(name), LastName(path)) != 0)
        return false;
    done = true;
    return true;
}

bool Before() {
    const char* at = std::getenv("QZ_EXCHANGE_AT");
    return at && std::strcmp(at, "before") == 0;
}

void Exchange() {
    const int error = errno;
    const char* path = std::getenv("QZ_EXCHANGE_PATH");
    const char* with = std::getenv("QZ_EXCHANGE_WITH");
    if (renameat2(AT_FDCWD, with, AT_FDCWD, path, RENAME_EXCHANGE) != 0 && errno == ENOENT)
        renameat2(AT_FDCWD, with, AT_FDCWD, path, RENAME_NOREPLACE);
    errno = error;
}

// Runs `open` around the exchange.
template <typename Open>
auto Around(const char* name, const Open& open) {
    const bool watched = Watched(name);
    if (watched && Before()) Exchange();
    const auto result = open();
    if (watched && !Before()) Exchange();
    return result;
}

}  // namespace

int qzpreload::Opening(int, const char* name, int, const std::function<int()>& open) { return Around(name, open); }

extern "C" {

FILE* fopen(const char* name, const char* how) {
    static const auto real = qzpreload::Real<FILE* (*)(const char*, const char*)>("fopen");
    return Around(name, [&] { return real(name, how); });
}
FILE* fopen64(const char* name, const char* how) __attribute__((alias("fopen")));

}  // extern "C"
