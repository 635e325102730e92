// A refused allocation inside a pass. An array element or a placeholder's
// object that cannot be made (the host allocator refused it) is never handed
// out as a null reference: its access throws Refused instead, and every entry
// point that the host calls catches it and returns its failure status, so
// the exception never leaves the library's passes.
#pragma once
#include <new>

class QZ_Type;

namespace qz {

// The status that a pass returns when an allocation below it was refused.
inline constexpr int kRefusedStatus = -1;

struct Refused : std::bad_alloc {
    const char* what() const noexcept override { return "an object of the model could not be allocated"; }
};

// The object at `p`, which the caller's access made or found; throws Refused
// when there is none.
template <class T>
T& Made(QZ_Type* p) {
    if (!p) throw Refused();
    return *static_cast<T*>(p);
}

// Runs an entry point's body; false when a refused allocation below it
// (Refused, or the standard library's bad_alloc) ended the body early.
template <class Body>
bool Completed(Body&& body) {
    try {
        body();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace qz
