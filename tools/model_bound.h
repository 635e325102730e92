// Why an equation pass failed, when the model's bound (ModelSize's, read by
// the library's own code before the passes) does not fit the host's 32-bit
// counts: the library refuses such a model with a bare failure status, and
// the program names the reason with the numbers.
#pragma once
#include <string>

#include "equations/size_bound.h"
#include "tools/memory_limit.h"

namespace qztool {

// "refused: the model may have up to ... (the host counts each in 32 bits,
// at most 2^31 - 1 = 2147483647); give a coarser grid: `coarser`" when the
// bound does not fit the host's counts, else empty.
std::string HostCountRefusal(const qz::equations::SizeBound& bound, const std::string& coarser);

// The report of an equation pass that returned the failure `status`
// (PassFailure), followed, when no allocation was refused (for the limit or
// by the system), by what `why()` says (HostCountRefusal of the model's
// bound). `why` runs after the memory limit is lifted, so it may allocate.
template <class Why>
std::string EquationPassFailure(const char* pass, long status, Why&& why) {
    const bool memory = MemoryRefused();
    const std::string message = PassFailure(pass, status);  // lifts the limit
    if (memory) return message;
    const std::string refusal = why();
    return refusal.empty() ? message : message + ": " + refusal;
}

}  // namespace qztool
