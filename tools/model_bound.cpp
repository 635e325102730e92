/*
 * Turns a model's size bound into the refusal text for equation or non-zero counts that do not fit
 * the host's 32-bit counts, or into an empty string when they fit.
 */
#include "tools/model_bound.h"

#include <climits>
#include <cstdint>

namespace qztool {

std::string HostCountRefusal(const qz::equations::SizeBound& bound, const std::string& coarser) {
    if (qz::equations::fits_host_counts(bound, 0)) return std::string();
    auto count = [](std::int64_t n) {
        // A count at or above bound_detail::kCap is written as "more than" that cap, not as its
        // own figure.
        return n >= qz::equations::bound_detail::kCap ? "more than " + std::to_string(qz::equations::bound_detail::kCap)
                                                      : std::to_string(n);
    };
    return "refused: the model may have up to " + count(bound.equations) + " equations and " +
           count(bound.nonzeros) + " non-zeros, and the host counts each in 32 bits (at most 2^31 - 1 = " +
           std::to_string(INT32_MAX) + "); give a coarser grid: " + coarser;
}

}  // namespace qztool
