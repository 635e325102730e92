// A static value of the library that is built on first use: its storage and
// its first-use guard under the static's own name, so that a class exports
// them with itself (a static data member) on every system. Nothing runs when
// the library is loaded: the holder is constant-initialised.
//
// Object() is the value, built on the first call wherever that call comes
// from, this library or another one that reads the exported static: the
// holder carries the function that builds it, which is this library's own
// (defined with the static), so the build and the destruction at unload
// stay here. The function runs qz::FirstUse:
//
//   constinit QZ_FirstUse<QZ_Value> T::VALUEDefault{
//       [] () -> QZ_Value& { return qz::FirstUse<T::VALUEDefault>("BFD1", 0u); }};
//
// The first qz::FirstUse builds the value; concurrent first calls wait for
// it and get the same object; a build that throws leaves the holder unbuilt,
// so that the next call tries again. A built value is destroyed when the
// library is unloaded, before every value that was built before it.
#pragma once
#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>
#include <type_traits>

template <class T>
struct QZ_FirstUse {
    using Type = T;
    using Build = T& (*)();

    constexpr explicit QZ_FirstUse(Build build) : build(build) {}

    // The value, built by the first call.
    T& Object() { return guard.load(std::memory_order_acquire) == 2 ? Built() : build(); }
    // The storage as a T; only once the value is built.
    T& Built() { return *std::launder(reinterpret_cast<T*>(storage)); }

    alignas(T) unsigned char storage[sizeof(T)] = {};
    // 0 not built, 1 being built, 2 built.
    std::atomic<int> guard{0};
    Build build;
};

namespace qz {

template <auto& Static>
void DestroyFirstUse() {
    using T = typename std::remove_reference_t<decltype(Static)>::Type;
    Static.Built().~T();
    Static.guard.store(0, std::memory_order_release);
}

// The value of the holder Static, built from `args` on the first call.
template <auto& Static, class... Args>
auto& FirstUse(const Args&... args) {
    using T = typename std::remove_reference_t<decltype(Static)>::Type;
    for (;;) {
        int state = Static.guard.load(std::memory_order_acquire);
        if (state == 2) return Static.Built();
        if (state == 0 && Static.guard.compare_exchange_strong(state, 1, std::memory_order_acquire)) {
            try {
                ::new (static_cast<void*>(Static.storage)) T(args...);
            } catch (...) {
                Static.guard.store(0, std::memory_order_release);
                throw;
            }
            std::atexit(&DestroyFirstUse<Static>);
            Static.guard.store(2, std::memory_order_release);
            return Static.Built();
        }
        std::this_thread::yield();
    }
}

}  // namespace qz
