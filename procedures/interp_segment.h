// INTERP's arithmetic on one segment of the table: the value at x and its
// derivatives, from the segment's ends (a0, b0) and (a1, b1), a0 < a1, all
// finite. Where x lies outside the segment the value continues its line.
//
// Two ways to the same results. The scaled numbers (scaled_number.h) never
// overflow or underflow on the way, whatever the inputs, at the price of a
// frexp and an ldexp per number. The plain doubles take the same operations
// in the same order, and round exactly as the scaled numbers do wherever
// every difference, quotient and product on the way is finite and normal.
// That holds when each of the five inputs is 0 or of a magnitude from 2^-229
// up to (not including) 2^229: a difference that is not 0 then lies between
// 2^-281 (the spacing of the doubles at 2^-229) and 2^230, a quotient of two
// between 2^-511 and 2^511, and a product of two quotients, the largest and
// smallest of all, between 2^-1022 and 2^1022. InterpolateSegment takes the
// plain doubles there and the scaled numbers elsewhere.
#pragma once

#include <algorithm>
#include <cmath>

#include "procedures/scaled_number.h"

namespace qzsyslib {

struct SegmentResult {
    double value = 0.0;
    // Derivatives with respect to x, the segment's two A and its two B.
    double dx = 0.0;
    double dA[2] = {0.0, 0.0};
    double dB[2] = {0.0, 0.0};
};

// Every difference and quotient as a scaled number, so that none overflows
// or underflows on the way. Each weight comes from its own distance to x
// (not as 1 less the other), so that both keep their digits near either end
// of the segment. Returns whether every result is finite: one that is not is
// past the largest number, or within its rounding of it. Out of line, so that
// the plain path's results stay in registers.
[[gnu::noinline]] inline bool ScaledSegment(double x, double a0, double a1, double b0, double b1, SegmentResult& r) {
    const ScaledNumber h = ScaledNumber::Difference(a1, a0);
    const ScaledNumber w0 = ScaledNumber::Difference(a1, x) / h, w1 = ScaledNumber::Difference(x, a0) / h;
    const ScaledNumber rise = ScaledNumber::Difference(b1, b0), slope = rise / h;
    if (x == a0 || x == a1) {
        r.value = x == a0 ? b0 : b1;
    } else if (x < a0) {
        r.value = (ScaledNumber(b0) + w1 * rise).Value();  // along the first segment's line
    } else if (x > a1) {
        r.value = (ScaledNumber(b1) - w0 * rise).Value();  // along the last segment's line
    } else {
        // Inside, the weighted mean of the two ends: it lies between them,
        // and is kept there against the rounding.
        const double v = (w0 * ScaledNumber(b0) + w1 * ScaledNumber(b1)).Value();
        r.value = std::clamp(v, std::min(b0, b1), std::max(b0, b1));
    }
    r.dx = slope.Value();
    r.dB[0] = w0.Value();
    r.dB[1] = w1.Value();
    r.dA[0] = (-slope * w0).Value();
    r.dA[1] = (-slope * w1).Value();
    for (const double v : {r.value, r.dx, r.dB[0], r.dB[1], r.dA[0], r.dA[1]})
        if (!std::isfinite(v)) return false;
    return true;
}

// Whether v is 0 or of a magnitude the plain doubles take (see above).
inline bool FitsPlainArithmetic(double v) {
    const double m = std::fabs(v);
    return m == 0 || (0x1p-229 <= m && m < 0x1p229);
}

// A sum as the scaled numbers form it: a term that is 0 gives the other as
// it is, the sign of a zero included.
inline double PlainSum(double x, double y) { return x == 0 ? y : x + y; }

// ScaledSegment in plain doubles, for inputs that all fit them: every result
// is finite then.
inline bool PlainSegment(double x, double a0, double a1, double b0, double b1, SegmentResult& r) {
    const double h = a1 - a0;
    const double w0 = (a1 - x) / h, w1 = (x - a0) / h;
    const double rise = b1 - b0, slope = rise / h;
    if (x == a0 || x == a1) {
        r.value = x == a0 ? b0 : b1;
    } else if (x < a0) {
        r.value = PlainSum(b0, w1 * rise);
    } else if (x > a1) {
        r.value = PlainSum(b1, -(w0 * rise));
    } else {
        r.value = std::clamp(PlainSum(w0 * b0, w1 * b1), std::min(b0, b1), std::max(b0, b1));
    }
    r.dx = slope;
    r.dB[0] = w0;
    r.dB[1] = w1;
    r.dA[0] = -slope * w0;
    r.dA[1] = -slope * w1;
    return true;
}

inline bool InterpolateSegment(double x, double a0, double a1, double b0, double b1, SegmentResult& r) {
    if (FitsPlainArithmetic(x) && FitsPlainArithmetic(a0) && FitsPlainArithmetic(a1) && FitsPlainArithmetic(b0) &&
        FitsPlainArithmetic(b1))
        return PlainSegment(x, a0, a1, b0, b1, r);
    return ScaledSegment(x, a0, a1, b0, b1, r);
}

}  // namespace qzsyslib
