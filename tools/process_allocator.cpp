// The host program's operator new and delete: the host's allocator, so that
// its memory limit bounds the whole run.
//
// Where one operator new serves every module of the process (Linux), the
// program stands in for it: the host runtime's and the program's allocations
// come from the host's allocator too, so that the limit counts the sets and
// tables the host builds for the library, not only the library's objects.
// On Windows each module keeps its own, and memory passes between them (a
// vector the host returns is freed here): there only the library's objects
// and the host's sets, which take their storage from the host's allocator
// themselves, are counted.
#ifndef _WIN32
#include "host/qz_alloc_operators.h"
#endif
