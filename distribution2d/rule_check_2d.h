// Checking the recorded equations of a two-dimensional distribution on
// polynomial data: which rule an equation is, the axis its block runs along,
// and the degree along that axis up to which the instance is exact.
//
// Reads a recorded equation system only; used by the tests and by the host
// program's check.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "distribution1d/rule_check_1d.h"
#include "distribution2d/rules_2d.h"
#include "host/qz_equations.h"
#include "host/qz_params.h"

namespace qz::d2 {

// Every block of the distribution's rules, start rules first, then the X and
// Y block of each method in pass order.
inline std::vector<const qz::rules::Block*> AllBlocks() {
    return {&kStart2D, &kBfd1X, &kBfd1Y, &kBfd2X,  &kBfd2Y,  &kFfd1X,  &kFfd1Y,  &kFfd2X,  &kFfd2Y,  &kCfd2X, &kCfd2Y,
            &kCfd4X,   &kCfd4Y, &kUbfd4X, &kUbfd4Y, &kOcfe2X, &kOcfe2Y, &kOcfe3X, &kOcfe3Y, &kOcfe4X, &kOcfe4Y};
}

inline constexpr int kAnyDegreeAlong = 99;  // the start rules hold for every degree

// A rule with what the check needs to know of it.
struct RuleFacts {
    const qz::rules::Rule* rule = nullptr;
    int axis = -1;             // 0: x, 1: y, -1: a start rule
    bool collocation = false;  // coefficients stored to five decimals
    int degree = 0;            // exact up to this degree along its axis (equal spacings)
};

inline RuleFacts FactsOf(int number) {
    const std::vector<const qz::rules::Block*> blocks = AllBlocks();
    for (std::size_t k = 0; k < blocks.size(); ++k)
        for (std::size_t r = 0; r < blocks[k]->size(); ++r) {
            const qz::rules::Rule& rule = (*blocks[k])[r];
            if (rule.number != number) continue;
            RuleFacts f;
            f.rule = &rule;
            f.axis = k == 0 ? -1 : static_cast<int>((k + 1) % 2);
            f.collocation = k >= 15;  // the OCFE blocks close the list
            const int source = StandinSource1D(number);
            f.degree = source == 0 ? kAnyDegreeAlong : qz::d1::DesignDegree(source);
            return f;
        }
    return {};
}

// Rule number of a recorded equation named "QZ_Eqn<n>", else 0.
inline int RuleNumberOf(const QZ_EquationSystem& sys, std::size_t eq) {
    const char* name = sys.Name(eq);
    return std::strncmp(name, "QZ_Eqn", 6) == 0 ? std::atoi(name + 6) : 0;
}

// The degree to which a recorded instance is exact: its rule's, but 1 for a
// row that takes the central difference over a section boundary with the sum
// of two spacings (two ELEMENTLENGTH terms) that differ.
inline int InstanceDegree(const QZ_EquationSystem& sys, std::size_t eq, const RuleFacts& facts) {
    double h[2] = {0, 0};
    int k = 0;
    auto [pos, end] = sys.Tokens(eq);
    for (; pos != end && k < 2; ++pos)
        if (pos->kind == QZ_ExprToken::Term && std::strcmp(sys.Term(pos->i)->Name(), "ELEMENTLENGTH") == 0)
            h[k++] = sys.Term(pos->i)->NumericValue();
    if (k == 2 && h[0] != h[1]) return 1;
    return facts.degree;
}

// Relative tolerance of a residual against its size: rounding for the
// difference rows, a few units of 1e-5 for the collocation rows.
inline double RelativeTolerance(const RuleFacts& facts) { return facts.collocation ? 5e-5 : 1e-12; }

}  // namespace qz::d2
