// Loaded by the tests as a model library whose type says this host
// interface, but which was linked against another runtime (the stand-in of
// other_runtime.cpp), as a library built against an installed prefix finds
// that prefix's runtime first: the loader brings that runtime in beside the
// host's. Making its type would be a fault of the host, which must refuse
// the library first.
#include <cstdint>
#include <cstdio>

#include "host/qz_interface_version.h"

#define QZ_STAND_IN_EXPORT __attribute__((visibility("default")))

extern "C" {

// Of the runtime it was linked against: the reference keeps it a dependency.
extern const std::int32_t _HostRuntimeInterface;

QZ_STAND_IN_EXPORT void* BESIDEFactory() {
    std::fprintf(stderr, "BESIDEFactory called beside host interface %d: a type of a library that brings a second "
                         "host runtime was made\n",
                 static_cast<int>(_HostRuntimeInterface));
    return nullptr;
}
QZ_STAND_IN_EXPORT void* BESIDEPropertyInfo() {
    static std::uint64_t slot = 0;
    return &slot;
}
QZ_STAND_IN_EXPORT extern const std::int32_t _CompatibilityBESIDE[4] = {6, 0, 0, 0};
QZ_STAND_IN_EXPORT unsigned char _JacDataBESIDE[224] = {};
QZ_STAND_IN_EXPORT extern const std::int32_t _HostInterfaceBESIDE = QZ_HOST_INTERFACE;

}  // extern "C"
