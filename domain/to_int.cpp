#include "domain/to_int.h"

#include <cmath>

namespace qz {

namespace {
// Converts a value already cut to a whole number. A quotient that is not
// finite (a section spacing of zero gives one) or lies beyond int has no
// integer value; it counts as below the minimum node count, as a negative
// quotient does, instead of converting with undefined behaviour. (The
// smallest int is left out too, so that the pass may subtract one from any
// result.)
int ToIntOrBelow(double whole) {
    if (!(whole > -2147483648.0 && whole <= 2147483647.0)) return kNoIntegerQuotient;
    return static_cast<int>(whole);
}
}  // namespace

int RoundToInt(double x) { return ToIntOrBelow(std::trunc(x >= 0.0 ? x + 0.5 : x - 0.5)); }

int TruncToInt(double x) { return ToIntOrBelow(std::trunc(x)); }

int MultiplyToInt(int count, int factor) {
    return ToIntOrBelow(static_cast<double>(static_cast<long long>(count) * factor));
}

}  // namespace qz
