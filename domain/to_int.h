// The domain's two conversions of a real quotient to an integer.
#pragma once
#include "framework/export.h"

namespace qz {

// Rounds half away from zero: x + 0.5 (or x - 0.5 below zero), truncated.
QZ_EXPORT int RoundToInt(double x);
// Truncates toward zero.
QZ_EXPORT int TruncToInt(double x);
// count x factor, or kNoIntegerQuotient when the product lies beyond int.
QZ_EXPORT int MultiplyToInt(int count, int factor);

// What both return for a quotient that has no integer value: one that is not
// finite, or whose result lies beyond int (or is the smallest int). It is
// below every node count.
inline constexpr int kNoIntegerQuotient = -1;

}  // namespace qz
