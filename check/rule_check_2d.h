// Checking the recorded equations of a two-dimensional distribution on
// polynomial data: which rule an equation is, the axis its block runs along,
// the degree along that axis up to which the instance is exact (from the rule
// table) and the tolerance against which its residual is judged.
//
// Reads a recorded equation system only; used by the tests and by the host
// program's check.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "check/recorded_rule.h"
#include "check/rule_facts.h"
#include "distribution2d/rules_2d.h"
#include "host/qz_equations.h"
#include "host/qz_params.h"

namespace qz::d2 {

// Every block of the distribution's rules in pass order: the start rules,
// then the X and the Y block of each method.
inline std::array<const qz::rules::Block*, 21> blocks() {
    std::array<const qz::rules::Block*, 21> out{&kStart2D};
    const qz::equations::MethodTables<2> methods = method_tables();
    for (std::size_t m = 0; m < methods.size(); ++m)
        for (std::size_t a = 0; a < 2; ++a) out[1 + 2 * m + a] = methods[m][a];
    return out;
}

using qz::check::RelativeTolerance;
using qz::check::RuleFacts;

inline const qz::check::RuleCatalogue& Catalogue() {
    static const qz::check::RuleCatalogue catalogue(kStart2D, method_tables());
    return catalogue;
}

inline RuleFacts FactsOf(int number) { return Catalogue()(number); }

// The degree to which a recorded instance is exact: its rule's, but 1 for a
// row across a section boundary (a term HX(s+1) or HY(sy+1)) where the two
// spacings differ.
inline int InstanceDegree(const QZ_EquationSystem& sys, std::size_t eq, const RuleFacts& facts) {
    return qz::check::InstanceDegree(sys, eq, facts, static_cast<std::uint8_t>(Array2D::HX));
}

}  // namespace qz::d2
