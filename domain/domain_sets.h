// Integer ranges of the domain's pass, and the test of its method name.
#pragma once
#include "host/qz_value.h"

namespace qz::domain {

// The nodes, points or sections lo .. hi in ascending order; empty when
// hi < lo. (The host reads a range up to the smallest int as one member,
// which no range of the pass means.)
inline QZ_SetValue Range(int lo, int hi) {
    if (hi < lo) return QZ_IntSetValue(nullptr);
    return QZ_IntSetValue(lo, hi);
}

// Whether the method text names `method`, ignoring letter case.
inline bool IsMethod(const char* method, const char* text) { return SUValue::CompareCI(method, text) == 0; }

}  // namespace qz::domain
