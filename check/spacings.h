// The spacings a recorded row reaches across: a row that takes the central
// difference over a section boundary names the ELEMENTLENGTH of both
// sections, and is first order only where the two differ.
#pragma once

#include <cstddef>
#include <cstring>

#include "host/qz_equations.h"
#include "host/qz_params.h"

namespace qz::check {

// True when the first two ELEMENTLENGTH terms of the equation differ in value.
inline bool TwoSpacingsDiffer(const QZ_EquationSystem& sys, std::size_t eq) {
    double h[2] = {0, 0};
    int k = 0;
    auto [pos, end] = sys.Tokens(eq);
    for (; pos != end && k < 2; ++pos)
        if (pos->kind() == QZ_ExprToken::Term && std::strcmp(sys.Term(pos->index())->Name(), "ELEMENTLENGTH") == 0)
            h[k++] = sys.Term(pos->index())->NumericValue();
    return k == 2 && h[0] != h[1];
}

}  // namespace qz::check
