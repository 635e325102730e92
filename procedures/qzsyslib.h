// The procedure library "QZSysLib": external functions that procedure types
// of the model library call through the host. Every function takes the
// host's sixteen arguments (see QZ_ProcedureFunction in host/qz_procedure.h)
// and reports through the status word: 0 on success, one of the codes below
// otherwise, in which case it has written no output and no derivative.
#pragma once
#include <cstdint>

#ifdef _WIN32
#define QZSYSLIB_EXPORT __declspec(dllexport)
#else
#define QZSYSLIB_EXPORT __attribute__((visibility("default")))
#endif

namespace qzsyslib {

enum Status : std::int64_t {
    kOk = 0,
    kBadCallType = 2,      // a call type the function does not know
    kBadLayout = 3,        // missing arguments, or offsets, sizes or derivative indices that do not fit
    kSizeMismatch = 4,     // the two tables differ in size
    kTableTooSmall = 5,    // fewer than two points
    kNotIncreasing = 6,    // the first table is not strictly increasing
    kNotANumber = 7,       // an input is not a finite number
    kOutsideTable = 8,     // x outside the table where the mode forbids it
    kBadMode = 9,          // an unknown mode
    kOverflow = 10,        // the value or a derivative is past the largest number
};

// How INTERP treats an x outside the first table.
enum Mode : std::int64_t {
    kExtrapolate = 0,  // continue the end segment's line
    kHoldEnds = 1,     // keep the end value
    kRefuse = 2,       // fail with kOutsideTable
};

}  // namespace qzsyslib

// INTERP(x, A, B, mode): piecewise-linear interpolation of table B over table
// A at x. Inputs (offsets in words into the value buffer): x (real), A and B
// (real arrays of p and q elements, the sizes in the input dimensions), mode
// (64-bit integer); output: the value. Call types: 0 the value; 3 and 4 the
// value and its derivatives with respect to every input value, in the order
// x, A(1..p), B(1..q), mode (the last always 0), each at the index pair that
// the row and column arrays give (row 1, columns from 1); 1 checks the
// inputs and gives the value; 2 does nothing.
extern "C" QZSYSLIB_EXPORT void INTERP(std::int64_t* callType, double* inputs, std::int64_t* inputDims,
                                       double* outputs, std::int64_t* outputDims, std::int64_t* inputOffsets,
                                       std::int64_t* outputOffsets, std::int64_t* callWord, double* callReals,
                                       std::int64_t* callInteger, std::int64_t* derivativeCount, std::int64_t* rows,
                                       std::int64_t* cols, std::int64_t* spare, double* derivatives,
                                       std::int64_t* status);
