// Checking the recorded equations of a three-dimensional distribution on
// polynomial data (check/rule_facts.h): which rule an equation is, the axis
// its block runs along, its degree and its tolerance.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "check/recorded_rule.h"
#include "check/rule_facts.h"
#include "distribution3d/rules_3d.h"
#include "host/qz_equations.h"

namespace qz::d3 {

// Every block of the distribution's rules in pass order: the start rules,
// then the X, Y and Z block of each method.
inline std::array<const qz::rules::Block*, 31> blocks() {
    std::array<const qz::rules::Block*, 31> out{&kStart3D};
    const qz::equations::MethodTables<3> methods = method_tables();
    for (std::size_t m = 0; m < methods.size(); ++m)
        for (std::size_t a = 0; a < 3; ++a) out[1 + 3 * m + a] = methods[m][a];
    return out;
}

inline const qz::check::RuleCatalogue& Catalogue() {
    static const qz::check::RuleCatalogue catalogue(kStart3D, method_tables());
    return catalogue;
}

inline qz::check::RuleFacts FactsOf(int number) { return Catalogue()(number); }

// Its rule's degree, but 1 for a row across a section boundary (a term
// HX(s+1), HY(sy+1) or HZ(sz+1)) where the two spacings differ.
inline int InstanceDegree(const QZ_EquationSystem& sys, std::size_t eq, const qz::check::RuleFacts& facts) {
    return qz::check::InstanceDegree(sys, eq, facts, static_cast<std::uint8_t>(Array3D::HX));
}

}  // namespace qz::d3
