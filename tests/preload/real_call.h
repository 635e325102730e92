// The call that a library preloaded into the host program by the tests
// (LD_PRELOAD) stands in front of: the function of that name in the
// libraries loaded after it.
#pragma once
#include <dlfcn.h>

namespace qzpreload {

template <typename Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace qzpreload
