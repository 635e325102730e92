// A factory of the model library called by the program: it hands out a new
// instance, or null. A factory whose allocations are refused takes down what
// it built of the instance and returns null, since no exception may reach the
// host; the host's allocator counts every refusal, for its limit or by the
// system. Null after a refusal during the call is then a refusal of memory,
// like any other of the run: it is thrown as std::bad_alloc, which ends the
// run with exit code 2 and the refusal's words (tools/main.cpp). Null with
// memory to spare is a fault of the library, which the caller reports.
#pragma once
#include "tools/memory_refusals.h"

namespace qztool {

// Calls `factory`, a Result* (*)(Args...), with `args`.
template <class Result, class... Args>
Result* CallFactory(void* factory, Args... args) {
    const MemoryRefusals refusals;
    Result* made = reinterpret_cast<Result* (*)(Args...)>(factory)(args...);
    if (!made) refusals.ThrowIfAny();
    return made;
}

}  // namespace qztool
