// Loaded by the tests as a model library whose type says this host
// interface, but which was linked against another runtime (the stand-in of
// other_runtime.cpp), as a library built against an installed prefix finds
// that prefix's runtime first: the loader brings that runtime in beside the
// host's. Making its type would be a fault of the host, which must refuse
// the library first.
#include <cstdio>

#include "tests/other_interface/stand_in_entries.h"

// Of the runtime it was linked against: the reference keeps it a dependency.
extern "C" const std::int32_t _HostRuntimeInterface;

extern "C" QZ_STAND_IN_EXPORT void* BESIDEFactory() {
    std::fprintf(stderr, "BESIDEFactory called beside host interface %d: a type of a library that brings a second "
                         "host runtime was made\n",
                 static_cast<int>(_HostRuntimeInterface));
    return nullptr;
}
QZ_STAND_IN_ENTRIES(BESIDE, QZ_HOST_INTERFACE)
