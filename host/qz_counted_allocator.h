// The host's storage as a standard allocator: a container of the host that
// takes its storage from here counts against the host's byte limit
// (qz_alloc.h, AllocateHostStorage) in every module and under every host
// program, whichever operator new the module or the program has. A refusal
// throws std::bad_alloc, as operator new does, and the container stays as it
// was.
#pragma once
#include <cstddef>
#include <new>

#include "host/qz_alloc.h"

namespace qzhost {

template <class T>
struct CountedAllocator {
    using value_type = T;

    CountedAllocator() = default;
    template <class U>
    CountedAllocator(const CountedAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        if (void* p = AllocateHostStorage(n * sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) noexcept { FreeHostStorage(p); }

    template <class U>
    bool operator==(const CountedAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace qzhost
