// The library's allocation operators: every object of the library is taken
// from the host's allocator and given back to it. They are local to the
// library (the link keeps them out of its exported symbols), so the host
// and every other module keep their own.
#include <new>

#include "host/qz_alloc.h"

// The plain forms report an exhausted host allocator the way the language
// requires (an exception); the library's own factories use the non-throwing
// forms and turn a refusal into a null result.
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
