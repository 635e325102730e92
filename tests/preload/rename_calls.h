// The calls that rename a file, for a library that the tests preload into
// the host program (LD_PRELOAD): rename, renameat and renameat2, each
// returning what the library's own Renamed makes of the real call's result.
// One source of the library includes this, and defines Renamed.
#pragma once
#include "tests/preload/real_call.h"

namespace qzpreload {

// The library's own: what the call returns, given what the real one did
// (0 for a file renamed).
int Renamed(int result);

}  // namespace qzpreload

extern "C" {

int rename(const char* from, const char* to) {
    static const auto real = qzpreload::Real<int (*)(const char*, const char*)>("rename");
    return qzpreload::Renamed(real(from, to));
}

int renameat(int folder, const char* from, int toFolder, const char* to) {
    static const auto real = qzpreload::Real<int (*)(int, const char*, int, const char*)>("renameat");
    return qzpreload::Renamed(real(folder, from, toFolder, to));
}

int renameat2(int folder, const char* from, int toFolder, const char* to, unsigned int flags) {
    static const auto real = qzpreload::Real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return qzpreload::Renamed(real(folder, from, toFolder, to, flags));
}

}  // extern "C"
