// The allocation operators of a module that takes its memory from the host's
// allocator: every form of operator new and delete, on MyAllocate and
// MyFree. Included by exactly one source file of each such module.
//
// The plain forms report a refusal the way the language requires (an
// exception); the non-throwing forms return null.
#pragma once
#include <cstddef>
#include <new>

#include "host/qz_alloc.h"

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
