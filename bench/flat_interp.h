// The yardstick of INTERP's time per call: the same call (the same entry,
// procedures/interp_call.h) with the segment arithmetic INTERP had in plain
// doubles alone, before it kept a table point's value exactly: the slope and
// the fraction of the segment up to x, taken again from the halves of the
// numbers where a difference overflowed. Its results are not INTERP's; its
// time is what a call costs with the least arithmetic on the segment.
#pragma once

#include <cmath>
#include <cstdint>

#include "procedures/interp_call.h"
#include "procedures/interp_segment.h"

namespace qzbench {

inline bool FlatSegment(double x, double a0, double a1, double b0, double b1, qzsyslib::SegmentResult& r) {
    double h = a1 - a0;
    double slope = (b1 - b0) / h;
    double t = (x - a0) / h;
    double value = b0 + (x - a0) * slope;
    if (!std::isfinite(h) || !std::isfinite(slope) || !std::isfinite(t) || !std::isfinite(value)) {
        const double half = a1 / 2 - a0 / 2, rise = b1 / 2 - b0 / 2;
        slope = rise / half;
        t = (x / 2 - a0 / 2) / half;
        value = 2 * (b0 / 2 + t * rise);
    }
    r.value = value;
    r.dx = slope;
    r.dB[0] = 1.0 - t;
    r.dB[1] = t;
    r.dA[0] = slope * (t - 1.0);
    r.dA[1] = -slope * t;
    for (const double v : {r.value, r.dx, r.dB[0], r.dB[1], r.dA[0], r.dA[1]})
        if (!std::isfinite(v)) return false;
    return true;
}

// INTERP's signature, with the flat arithmetic.
inline void FlatInterp(std::int64_t* callType, double* inputs, std::int64_t* inputDims, double* outputs,
                       std::int64_t* /*outputDims*/, std::int64_t* inputOffsets, std::int64_t* outputOffsets,
                       std::int64_t* /*callWord*/, double* /*callReals*/, std::int64_t* /*callInteger*/,
                       std::int64_t* derivativeCount, std::int64_t* rows, std::int64_t* cols, std::int64_t* /*spare*/,
                       double* derivatives, std::int64_t* status) {
    qzsyslib::interp::Call<FlatSegment>(callType, inputs, inputDims, outputs, inputOffsets, outputOffsets,
                                        derivativeCount, rows, cols, derivatives, status);
}

}  // namespace qzbench
