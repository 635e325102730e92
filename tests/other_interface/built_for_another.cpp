// Loaded by the tests as a model library built for the host interface after
// this one: its type says so, as a library built against that interface's
// package does. Making its type would be a fault of the host, which must
// refuse the library first; the factory says so where the tests see it.
#include <cstdio>

#include "tests/other_interface/stand_in_entries.h"

extern "C" QZ_STAND_IN_EXPORT void* NEXTFactory() {
    std::fputs("NEXTFactory called: a type of a library built for another host interface was made\n", stderr);
    return nullptr;
}
QZ_STAND_IN_ENTRIES(NEXT, QZ_HOST_INTERFACE + 1)
