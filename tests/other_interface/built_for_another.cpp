// Loaded by the tests as a model library built for the host interface after
// this one: its type says so, as a library built against that interface's
// package does. Making its type would be a fault of the host, which must
// refuse the library first; the factory says so where the tests see it.
#include <cstdint>
#include <cstdio>

#include "host/qz_interface_version.h"

#define QZ_STAND_IN_EXPORT __attribute__((visibility("default")))

extern "C" {

QZ_STAND_IN_EXPORT void* NEXTFactory() {
    std::fputs("NEXTFactory called: a type of a library built for another host interface was made\n", stderr);
    return nullptr;
}
QZ_STAND_IN_EXPORT void* NEXTPropertyInfo() {
    static std::uint64_t slot = 0;
    return &slot;
}
QZ_STAND_IN_EXPORT extern const std::int32_t _CompatibilityNEXT[4] = {6, 0, 0, 0};
QZ_STAND_IN_EXPORT unsigned char _JacDataNEXT[224] = {};
QZ_STAND_IN_EXPORT extern const std::int32_t _HostInterfaceNEXT = QZ_HOST_INTERFACE + 1;

}  // extern "C"
