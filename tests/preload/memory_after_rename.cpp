// Preloaded into the host program by the tests (LD_PRELOAD): the system has
// no more memory once the equation file has taken its place. After the
// first rename (rename, renameat, renameat2) that succeeds,
// QZ_REFUSE_MEMORY=once refuses the next allocation and =always every one:
// malloc, calloc and realloc, and MyAllocate, the host's allocator, on which
// the program's operator new stands (a build with the address sanitizer
// takes malloc from the sanitizer, but its operator new still comes here).
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "host/qz_alloc.h"
#include "tests/preload/real_call.h"
#include "tests/preload/rename_calls.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

namespace {

using qzpreload::Real;

bool g_renamed = false;
bool g_refused = false;

// Whether this allocation is refused.
bool Refused() {
    const char* mode = std::getenv("QZ_REFUSE_MEMORY");
    if (!g_renamed || !mode) return false;
    if (std::strcmp(mode, "always") != 0 && g_refused) return false;
    g_refused = true;
    errno = ENOMEM;
    return true;
}

}  // namespace

int qzpreload::Renamed(int result) {
    if (result == 0) g_renamed = true;
    return result;
}

void* MyAllocate(std::size_t size) {
    static const auto real = Real<void* (*)(std::size_t)>("_Z10MyAllocatem");  // this function, by its linkage name
    return Refused() ? nullptr : real(size);
}

extern "C" {

void* malloc(std::size_t size) { return Refused() ? nullptr : __libc_malloc(size); }

void* calloc(std::size_t count, std::size_t size) { return Refused() ? nullptr : __libc_calloc(count, size); }

void* realloc(void* block, std::size_t size) {
    return size > 0 && Refused() ? nullptr : __libc_realloc(block, size);
}

}  // extern "C"
