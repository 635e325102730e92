// Stands in the tests for the host runtime of the interface after this one,
// installed beside it (libqzhost.so.<that interface>): it says which it is.
#include <cstdint>

#include "host/qz_interface_version.h"

extern "C" __attribute__((visibility("default"))) const std::int32_t _HostRuntimeInterface = QZ_HOST_INTERFACE + 1;
