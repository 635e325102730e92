// The bound that a distribution's equation passes check before they walk
// (equations/size_bound.h), computed here by the same code from the laid-out
// domains and the distribution's settings. The library refuses a model whose
// equation or non-zero count could pass the host's 32 bits, and its pass
// only fails with a status; the program names the reason with the numbers.
#pragma once
#include <string>
#include <vector>

#include "equations/size_bound.h"
#include "host/qz_value.h"
#include "tools/domain_view.h"
#include "tools/memory_limit.h"

namespace qztool {

// The bound of the distribution over `axes` (one domain layout per axis, in
// axis order: one, two or three), with the derivative order used on each
// axis and the distribution's INTEGRALS.
qz::equations::SizeBound ModelBound(const std::vector<const DomainLayout*>& axes, const std::vector<int>& usedOrders,
                                    const QZ_SetValue& integrals);

// "refused: the model may have up to ... (the host counts each in 32 bits,
// at most 2^31 - 1 = 2147483647); give a coarser grid: `coarser`" when the
// bound does not fit the host's counts, else empty.
std::string HostCountRefusal(const qz::equations::SizeBound& bound, const std::string& coarser);

// The report of an equation pass that returned the failure `status`
// (PassFailure), followed, when no allocation was refused, by what `why()`
// says (HostCountRefusal of the model's bound). `why` runs after the memory
// limit is lifted, so it may allocate.
template <class Why>
std::string EquationPassFailure(const char* pass, long status, Why&& why) {
    const bool memory = MemoryLimitReached();
    const std::string message = PassFailure(pass, status);  // lifts the limit
    if (memory) return message;
    const std::string refusal = why();
    return refusal.empty() ? message : message + ": " + refusal;
}

}  // namespace qztool
