// The rule behind a recorded equation: its number, read from the host
// equation name "QZ_Eqn<n>".
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "equations/rule_table.h"
#include "host/qz_equations.h"

namespace qz::check {

// Rule number of a recorded equation named "QZ_Eqn<n>", else 0.
inline int RuleNumber(const QZ_EquationSystem& sys, std::size_t eq) {
    const char* name = sys.Name(eq);
    const std::size_t prefix = sizeof(qz::rules::kEquationPrefix) - 1;
    return std::strncmp(name, qz::rules::kEquationPrefix, prefix) == 0 ? std::atoi(name + prefix) : 0;
}

}  // namespace qz::check
