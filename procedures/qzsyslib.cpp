/*
 * Exports INTERP for the host. The entry point drops the arguments INTERP does not read (output
 * dimensions, call word, reals, integer and spare) and hands the rest to the generic call, with
 * InterpolateSegment as the segment arithmetic. That arithmetic takes plain doubles or scaled
 * numbers depending on the inputs' magnitudes.
 */
#include "procedures/qzsyslib.h"

#include <cstdint>

#include "procedures/interp_call.h"
#include "procedures/interp_segment.h"

extern "C" QZSYSLIB_EXPORT void INTERP(std::int64_t* callType, double* inputs, std::int64_t* inputDims,
                                       double* outputs, std::int64_t* /*outputDims*/, std::int64_t* inputOffsets,
                                       std::int64_t* outputOffsets, std::int64_t* /*callWord*/,
                                       double* /*callReals*/, std::int64_t* /*callInteger*/,
                                       std::int64_t* derivativeCount, std::int64_t* rows, std::int64_t* cols,
                                       std::int64_t* /*spare*/, double* derivatives, std::int64_t* status) {
    // Nothing is written when status is null; otherwise every check, the output and the
    // derivatives come from Call.
    qzsyslib::interp::Call<qzsyslib::InterpolateSegment>(callType, inputs, inputDims, outputs, inputOffsets,
                                                         outputOffsets, derivativeCount, rows, cols, derivatives,
                                                         status);
}
