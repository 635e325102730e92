// The binding of a type's arrays to their index sets, which its SetDims
// makes. An index set allocates as it first learns of an array, so where
// there is no room the binding is refused part way. SetDims returns nothing
// and lets no exception out into the host: a type binds its arrays inside
// Bind, which notes whether the binding was refused, and while it was, every
// pass of the type returns the failure status (qz::kRefusedStatus) before it
// reads an array. A later SetDims with room binds every array again and
// clears the note.
#pragma once
#include <utility>

#include "framework/refusal.h"

namespace qz {

class ArrayBinding {
public:
    // Runs `bind`, the binding of SetDims; a refused allocation below it (or
    // a placeholder with no current object) ends it and is noted.
    template <class Body>
    void Bind(Body&& bind) {
        m_refused = !Completed(std::forward<Body>(bind));
    }
    // Whether the last binding was refused: the passes must not run.
    bool Incomplete() const { return m_refused; }

private:
    bool m_refused = false;
};

}  // namespace qz
