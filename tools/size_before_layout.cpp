#include "tools/size_before_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "distribution1d/rules_1d.h"
#include "equations/size_bound.h"
#include "tools/domain_view.h"

namespace qztool {
namespace {

using qz::equations::bound_detail::add;
using qz::equations::bound_detail::largest_rule;
using qz::equations::bound_detail::mul;

// The most non-zeros of a row of the method's rules; of any method's where
// the name is none of them.
std::int64_t LargestRow(const std::string& method) {
    const qz::equations::MethodTables<1> tables = qz::d1::method_tables();
    std::int64_t any = 0;
    for (std::size_t m = 0; m < tables.size(); ++m) {
        const std::int64_t largest = largest_rule(*tables[m][0]);
        if (qz::equations::same_name_ci(qz::equations::kMethodNames[m], method.c_str())) return largest;
        any = std::max(any, largest);
    }
    return any;
}

}  // namespace

ModelSize SizeBeforeLayout(double nodes, int sections, const std::string& method, int declared, int used,
                           bool integral) {
    ModelSize size;
    // The nodes asked for, each section's at least as many as it will hold,
    // and node 0.
    const double asked = std::isfinite(nodes) && nodes > 0 ? std::min(std::ceil(nodes), 1e18) : 0;
    size.nodes = add(static_cast<std::int64_t>(asked), 1);
    size.domainNodes = size.nodes;
    const int integrals = integral ? 1 : 0;
    size.elements = mul(size.nodes, 1 + integrals + std::clamp(declared, 0, kHighestOrderWithEquations));
    // The rows as the bound counts them on a layout (equations/size_bound.h):
    // for each order of derivative used, at most one for every node interval
    // of a section and five more; for the integral, one for every node
    // interval, and its start row.
    const std::int64_t orders = (used > 0 ? 1 : 0) + (used > 1 ? 1 : 0);
    const std::int64_t rows = add(mul(orders, add(size.nodes, mul(5, std::max(sections, 1)))), mul(integrals, size.nodes));
    size.equations = add(rows, integrals);
    size.nonZeros = add(mul(rows, LargestRow(method)), mul(integrals, largest_rule(qz::d1::kStart)));
    return size;
}

}  // namespace qztool
