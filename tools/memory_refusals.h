// Whether a step was refused memory: the host's allocator counts every
// allocation it refuses, for its limit, by its failure budget or because the
// system had no more. A step of the library that fails without an exception
// (a factory that returns null, a model that makes no default object, a pass
// that makes no equation) is told apart this way: failed with a refusal
// counted during the step, it is a refusal of memory like any other of the
// run; failed with memory to spare, it is a fault the caller reports.
#pragma once
#include <new>

#include "host/qz_alloc.h"

namespace qztool {

// Whether the host's allocator has refused an allocation since `before`.
inline bool MemoryRefusedSince(const qzhost::AllocStats& before) {
    const qzhost::AllocStats now = qzhost::GetAllocStats();
    return now.refused != before.refused || now.systemRefused != before.systemRefused;
}

// The refusals counted from its making on.
class MemoryRefusals {
public:
    MemoryRefusals() : m_before(qzhost::GetAllocStats()) {}
    bool Any() const { return MemoryRefusedSince(m_before); }
    // For a step that failed: where memory was refused since, throws
    // std::bad_alloc, which ends the run with exit code 2 and the refusal's
    // words (tools/main.cpp).
    void ThrowIfAny() const {
        if (Any()) throw std::bad_alloc();
    }

private:
    qzhost::AllocStats m_before;
};

}  // namespace qztool
