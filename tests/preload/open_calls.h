// The calls that open a file by name, for a library that the tests preload
// into the host program (LD_PRELOAD): open and openat, and their names for
// 64-bit offsets, each run through the library's own Opening. One source of
// the library includes this, and defines Opening.
#pragma once
#include <cstdarg>
#include <functional>

#include <fcntl.h>
#include <sys/types.h>

#include "tests/preload/real_call.h"

namespace qzpreload {

// The library's own: what it does around `open`, the real call (in `folder`,
// AT_FDCWD for open), returning what the call is to return.
int Opening(int folder, const char* name, int flags, const std::function<int()>& open);

// The call's mode: given only to a call that makes a file.
inline mode_t ModeOf(int flags, va_list args) {
    const bool creates = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    return creates ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace qzpreload

extern "C" {

int open(const char* name, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = qzpreload::ModeOf(flags, args);
    va_end(args);
    static const auto real = qzpreload::Real<int (*)(const char*, int, ...)>("open");
    return qzpreload::Opening(AT_FDCWD, name, flags, [&] { return real(name, flags, mode); });
}

int openat(int folder, const char* name, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = qzpreload::ModeOf(flags, args);
    va_end(args);
    static const auto real = qzpreload::Real<int (*)(int, const char*, int, ...)>("openat");
    return qzpreload::Opening(folder, name, flags, [&] { return real(folder, name, flags, mode); });
}

int open64(const char* name, int flags, ...) __attribute__((alias("open")));
int openat64(int folder, const char* name, int flags, ...) __attribute__((alias("openat")));

}  // extern "C"
