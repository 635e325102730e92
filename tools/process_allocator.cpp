// The host program's operator new and delete: the host's allocator, so that
// its memory limit bounds the whole run.
//
// Where one operator new serves every module of the process (Linux), the
// program stands in for it: the host runtime's and the program's allocations
// come from the host's allocator too, so that the limit counts the sets and
// tables the host builds for the library, not only the library's objects.
// On Windows each module keeps its own, and memory passes between them (a
// vector the host returns is freed here): there only the library's objects
// are counted.
#include <cstddef>
#include <new>

#include "host/qz_alloc.h"

#ifndef _WIN32
void* operator new(std::size_t size) {
    if (void* p = MyAllocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = MyAllocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return MyAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return MyAllocate(size); }
void operator delete(void* p) noexcept { MyFree(p); }
void operator delete[](void* p) noexcept { MyFree(p); }
void operator delete(void* p, std::size_t) noexcept { MyFree(p); }
void operator delete[](void* p, std::size_t) noexcept { MyFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { MyFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { MyFree(p); }
#endif
