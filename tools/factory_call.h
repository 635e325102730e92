// A factory of the model library called by the program: it hands out a new
// instance, or null. A factory whose allocations are refused takes down what
// it built of the instance and returns null, since no exception may reach the
// host; the host's allocator counts every refusal, for its limit or by the
// system. Null after a refusal during the call is then a refusal of memory,
// like any other of the run: it is thrown as std::bad_alloc, which ends the
// run with exit code 2 and the refusal's words (tools/main.cpp). Null with
// memory to spare is a fault of the library, which the caller reports.
#pragma once
#include <new>

#include "host/qz_alloc.h"

namespace qztool {

// Whether the host's allocator has refused an allocation since `before`.
inline bool MemoryRefusedSince(const qzhost::AllocStats& before) {
    const qzhost::AllocStats now = qzhost::GetAllocStats();
    return now.refused != before.refused || now.systemRefused != before.systemRefused;
}

// Calls `factory`, a Result* (*)(Args...), with `args`.
template <class Result, class... Args>
Result* CallFactory(void* factory, Args... args) {
    const qzhost::AllocStats before = qzhost::GetAllocStats();
    Result* made = reinterpret_cast<Result* (*)(Args...)>(factory)(args...);
    if (!made && MemoryRefusedSince(before)) throw std::bad_alloc();
    return made;
}

}  // namespace qztool
