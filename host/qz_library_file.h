// Whether a file may be given to the system's loader as a library. The
// loader opens the file and waits for a writer when it is a named pipe, and
// maps an ELF or PE file without reading it whole, so that a file cut short
// can end the program at the first page past its end. Such files are refused
// before they are loaded: anything that is not a regular file, and an ELF or
// PE file shorter than its own headers say (the program headers' file ranges
// and the section header table; the PE headers, the raw data of its
// sections, its symbol and string tables).
#pragma once
#include <string>

#include "host/qz_host_api.h"

namespace qzhost {

// False, with the reason in `error` (the path first), when the file at
// `path` is not a regular file (a folder, a named pipe, a device) or is an
// ELF or PE file shorter than its headers say. Reading it never waits. Any
// other file, or one that is not there or cannot be read, is left to the
// loader, which gives its own reason.
QZ_HOST_API bool CheckLibraryFile(const std::string& path, std::string& error);

}  // namespace qzhost
