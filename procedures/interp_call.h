// INTERP's call but for the arithmetic on the segment: the argument block
// checked and read, the tables checked, the segment that holds x found, and
// the value and derivatives written where the host asks for them. The
// arithmetic is given as a function that fills in the value and derivatives
// of the segment from (a0, b0) to (a1, b1) at x (interp_segment.h).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "procedures/interp_segment.h"
#include "procedures/qzsyslib.h"

namespace qzsyslib {
namespace interp {

// Fills in the segment's results and says whether every one is finite.
using SegmentArithmetic = bool (*)(double x, double a0, double a1, double b0, double b1, SegmentResult& r);

constexpr std::int64_t kMaxTable = std::int64_t{1} << 28;
// The largest word offset into a buffer: its byte offset is a pointer
// difference.
constexpr std::int64_t kMaxWords = static_cast<std::int64_t>(PTRDIFF_MAX / sizeof(double));

// from + words when both are offsets and the sum is one too.
inline bool Advance(std::int64_t from, std::int64_t words, std::int64_t& to) {
    if (from < 0 || words < 0 || from > kMaxWords - words) return false;
    to = from + words;
    return true;
}

// Whether the argument block is laid out the way the host lays it out: x, A
// (p words), B (q words), mode and the output one after the other from x's
// offset, every offset where the previous argument ends and the whole block
// within reach of a buffer. Nothing is added that could overflow.
inline bool LayoutFits(const std::int64_t* off, std::int64_t outputOffset, std::int64_t p, std::int64_t q) {
    std::int64_t a = 0, b = 0, mode = 0, output = 0, end = 0;
    return Advance(off[0], 1, a) && off[1] == a && Advance(a, p, b) && off[2] == b && Advance(b, q, mode) &&
           off[3] == mode && Advance(mode, 1, output) && outputOffset == output && Advance(output, 1, end);
}

inline std::int64_t ReadInteger(const double* word) {
    std::int64_t v;
    std::memcpy(&v, word, sizeof v);
    return v;
}

// The value and derivatives of the segment used, and where it starts: only
// the derivatives by x and by the segment's A and B are not zero.
struct Result : SegmentResult {
    std::int64_t lo = 0;  // first point of the segment
};

// The segment that holds x: a[i] <= x < a[i + 1], the end segments outside.
inline std::int64_t Segment(const double* a, std::int64_t n, double x) {
    std::int64_t lo = 0, hi = n - 1;  // a[lo] <= x < a[hi] as far as it goes
    if (x < a[1]) return 0;
    if (x >= a[n - 2]) return n - 2;
    while (hi - lo > 1) {
        std::int64_t mid = lo + (hi - lo) / 2;
        if (a[mid] <= x)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

template <SegmentArithmetic segment>
std::int64_t Interpolate(double x, const double* a, const double* b, std::int64_t n, std::int64_t mode, Result& r) {
    if (mode != kExtrapolate && mode != kHoldEnds && mode != kRefuse) return kBadMode;
    if (!std::isfinite(x)) return kNotANumber;
    for (std::int64_t i = 0; i < n; ++i)
        if (!std::isfinite(a[i]) || !std::isfinite(b[i])) return kNotANumber;
    for (std::int64_t i = 0; i + 1 < n; ++i)
        if (!(a[i] < a[i + 1])) return kNotIncreasing;
    bool below = x < a[0], above = x > a[n - 1];
    if ((below || above) && mode == kRefuse) return kOutsideTable;
    if ((below || above) && mode == kHoldEnds) {
        std::int64_t end = below ? 0 : n - 1;
        r.value = b[end];
        r.lo = below ? 0 : n - 2;
        r.dB[below ? 0 : 1] = 1.0;
        return kOk;
    }
    const std::int64_t i = Segment(a, n, x);
    r.lo = i;
    return segment(x, a[i], a[i + 1], b[i], b[i + 1], r) ? kOk : kOverflow;
}

// The derivative of the value with respect to input value `column` (from 1).
inline double DerivativeFor(std::int64_t column, std::int64_t n, const Result& r) {
    std::int64_t c = column - 1;  // 0: x, 1..n: A, n+1..2n: B, 2n+1: mode
    if (c == 0) return r.dx;
    if (c >= 1 && c <= n) {
        std::int64_t i = c - 1;
        return i == r.lo ? r.dA[0] : i == r.lo + 1 ? r.dA[1] : 0.0;
    }
    if (c >= n + 1 && c <= 2 * n) {
        std::int64_t i = c - n - 1;
        return i == r.lo ? r.dB[0] : i == r.lo + 1 ? r.dB[1] : 0.0;
    }
    return 0.0;
}

// INTERP with the host's sixteen arguments (see qzsyslib.h), the segment's
// arithmetic given.
template <SegmentArithmetic segment>
void Call(std::int64_t* callType, double* inputs, std::int64_t* inputDims, double* outputs,
          std::int64_t* inputOffsets, std::int64_t* outputOffsets, std::int64_t* derivativeCount, std::int64_t* rows,
          std::int64_t* cols, double* derivatives, std::int64_t* status) {
    if (!status) return;
    if (!callType) {
        *status = kBadLayout;
        return;
    }
    const std::int64_t type = *callType;
    if (type == 2) {
        *status = kOk;
        return;
    }
    if (type != 0 && type != 1 && type != 3 && type != 4) {
        *status = kBadCallType;
        return;
    }
    if (!inputs || !inputDims || !outputs || !inputOffsets || !outputOffsets) {
        *status = kBadLayout;
        return;
    }
    const std::int64_t p = inputDims[0], q = inputDims[1];
    if (p < 0 || q < 0 || p > kMaxTable || q > kMaxTable) {
        *status = kBadLayout;
        return;
    }
    // The host lays the arguments out one after the other: x, A, B, mode,
    // then the output. Anything else is not a buffer this function knows.
    const std::int64_t* off = inputOffsets;
    if (!LayoutFits(off, outputOffsets[0], p, q) || outputs != inputs) {
        *status = kBadLayout;
        return;
    }
    if (p != q) {
        *status = kSizeMismatch;
        return;
    }
    if (p < 2) {
        *status = kTableTooSmall;
        return;
    }
    const bool wantDerivatives = type == 3 || type == 4;
    const std::int64_t values = 2 * p + 2;
    std::int64_t count = 0;
    if (wantDerivatives) {
        if (!derivativeCount || *derivativeCount < 0) {
            *status = kBadLayout;
            return;
        }
        count = *derivativeCount;
        if (count > 0 && (!rows || !cols || !derivatives)) {
            *status = kBadLayout;
            return;
        }
        for (std::int64_t k = 0; k < count; ++k)
            if (rows[k] != 1 || cols[k] < 1 || cols[k] > values) {
                *status = kBadLayout;
                return;
            }
    }
    Result r;
    std::int64_t s =
        Interpolate<segment>(inputs[off[0]], inputs + off[1], inputs + off[2], p, ReadInteger(inputs + off[3]), r);
    if (s != kOk) {
        *status = s;
        return;
    }
    outputs[outputOffsets[0]] = r.value;
    for (std::int64_t k = 0; k < count; ++k) derivatives[k] = DerivativeFor(cols[k], p, r);
    *status = kOk;
}

}  // namespace interp
}  // namespace qzsyslib
