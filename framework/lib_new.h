// Making an object of the library: storage from the host allocator (null when
// it refuses, with nothing constructed), storage given back once when the
// constructor throws, and no reference added.
//
// The templates of the library are instantiated wherever they are used, so a
// copy of them may run in another module whose global operator new is not
// the library's. They therefore take and give back their storage through the
// host allocator by name, never through whichever global operator is in scope.
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "host/qz_alloc.h"

class QZ_Container;

namespace qz {

template <class T, class... Args>
T* LibNew(Args&&... args) {
    void* storage = MyAllocate(sizeof(T));
    if (!storage) return nullptr;
    try {
        return ::new (storage) T(std::forward<Args>(args)...);
    } catch (...) {
        MyFree(storage);
        throw;
    }
}

// Storage for an object of a class of the library: the host allocator's, or
// std::bad_alloc when it refuses (the class-level operator new).
inline void* AllocateOrThrow(std::size_t size) {
    if (void* p = MyAllocate(size)) return p;
    throw std::bad_alloc();
}

// Generated model, port, stream and structure types take (construct, owner).
template <class T>
inline constexpr bool kIsGeneratedType = std::is_constructible_v<T, bool, QZ_Container*>;

}  // namespace qz

// The allocation operators of a class template of the library: its deleting
// destructor gives the memory back to the host allocator in whatever module
// the template was instantiated.
#define QZ_LIBRARY_ALLOCATION                                                           \
    static void* operator new(std::size_t size) { return qz::AllocateOrThrow(size); }   \
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {       \
        return MyAllocate(size);                                                        \
    }                                                                                   \
    static void* operator new(std::size_t, void* where) noexcept { return where; }      \
    static void operator delete(void* p) noexcept { MyFree(p); }                        \
    static void operator delete(void* p, const std::nothrow_t&) noexcept { MyFree(p); } \
    static void operator delete(void*, void*) noexcept {}

// The same operators for a class template whose instances the model library
// makes and exports (extern template class QZ_EXPORT): declared in the class
// and defined out of line with QZ_LIBRARY_ALLOCATION_MEMBERS. A member
// defined in the class is inline, and a Windows DLL exports an inline member
// of a template instance only when it happens to emit it, while a module
// built without optimisation calls it from the DLL all the same.
#define QZ_LIBRARY_ALLOCATION_DECLARED                                          \
    static void* operator new(std::size_t size);                                \
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept; \
    static void* operator new(std::size_t, void* where) noexcept;               \
    static void operator delete(void* p) noexcept;                              \
    static void operator delete(void* p, const std::nothrow_t&) noexcept;       \
    static void operator delete(void*, void*) noexcept;

#define QZ_UNPARENTHESISED(...) __VA_ARGS__
// QZ_LIBRARY_ALLOCATION_MEMBERS((template <class T>), QZ_External<T>): the
// template head in parentheses, then the class.
#define QZ_LIBRARY_ALLOCATION_MEMBERS(HEAD, ...)                                                 \
    QZ_UNPARENTHESISED HEAD void* __VA_ARGS__::operator new(std::size_t size) {                  \
        return qz::AllocateOrThrow(size);                                                        \
    }                                                                                            \
    QZ_UNPARENTHESISED HEAD void* __VA_ARGS__::operator new(std::size_t size,                    \
                                                            const std::nothrow_t&) noexcept {    \
        return MyAllocate(size);                                                                 \
    }                                                                                            \
    QZ_UNPARENTHESISED HEAD void* __VA_ARGS__::operator new(std::size_t, void* where) noexcept { \
        return where;                                                                            \
    }                                                                                            \
    QZ_UNPARENTHESISED HEAD void __VA_ARGS__::operator delete(void* p) noexcept { MyFree(p); }   \
    QZ_UNPARENTHESISED HEAD void __VA_ARGS__::operator delete(void* p, const std::nothrow_t&) noexcept { \
        MyFree(p);                                                                               \
    }                                                                                            \
    QZ_UNPARENTHESISED HEAD void __VA_ARGS__::operator delete(void*, void*) noexcept {}
