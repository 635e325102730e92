// Making an object of the library: storage from the host allocator (null when
// it refuses, with nothing constructed), storage given back once when the
// constructor throws, and no reference added.
#pragma once
#include <new>
#include <type_traits>
#include <utility>

class QZ_Container;

namespace qz {

template <class T, class... Args>
T* LibNew(Args&&... args) {
    void* storage = ::operator new(sizeof(T), std::nothrow);
    if (!storage) return nullptr;
    try {
        return ::new (storage) T(std::forward<Args>(args)...);
    } catch (...) {
        ::operator delete(storage);
        throw;
    }
}

// Generated model, port, stream and structure types take (construct, owner).
template <class T>
inline constexpr bool kIsGeneratedType = std::is_constructible_v<T, bool, QZ_Container*>;

}  // namespace qz
