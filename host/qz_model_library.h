// Loading a model library: the system's loader, then a check that the
// library was built for this host interface, so that one built against
// another is refused before any of its types is made, instead of being run
// with the classes laid out otherwise.
//
// A model library says which interface it was built for: each creatable
// type exports `_HostInterface<TYPE>`, a 32-bit integer (framework/export.h).
// A library whose types export none is from before the interfaces were
// numbered: interface 1. A library whose dependencies bring a host runtime
// of their own beside this one is refused too, whatever its types say: the
// symbols both runtimes define would bind to this one, the rest to the
// other. The procedure libraries are not model libraries and are opened with
// OpenLibrary alone.
#pragma once
#include <cstdint>
#include <string>

#include "host/qz_host_api.h"

// The host interface of the runtime, for a host runtime loaded beside it to
// be told from it (the runtimes from before it was exported are interface 1).
extern "C" QZ_HOST_API const std::int32_t _HostRuntimeInterface;

namespace qzhost {

// The interface this runtime is (QZ_HOST_INTERFACE).
QZ_HOST_API int HostInterface() noexcept;

// Opens the model library in the file `path` as OpenLibrary does, and checks
// its interface. Returns the handle (give it back with CloseLibrary), or
// null with the reason in `error`: the loader's own, or, for a library built
// for another interface, one that names both interfaces and says to rebuild
// the library against the installed package. A refused library is unloaded
// again.
QZ_HOST_API void* OpenModelLibrary(const std::string& path, std::string& error);

}  // namespace qzhost
