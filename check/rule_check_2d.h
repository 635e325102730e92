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
#include "check/spacings.h"
#include "distribution2d/rules_2d.h"
#include "host/qz_equations.h"
#include "host/qz_params.h"

namespace qz::d2 {

// Every block of the distribution's rules in pass order: the start rules,
// then the X and the Y block of each method.
inline std::array<const qz::rules::Block*, 21> blocks() {
    return {&kStart2D, &kBfd1X, &kBfd1Y, &kBfd2X,  &kBfd2Y,  &kFfd1X,  &kFfd1Y,  &kFfd2X,  &kFfd2Y,  &kCfd2X, &kCfd2Y,
            &kCfd4X,   &kCfd4Y, &kUbfd4X, &kUbfd4Y, &kOcfe2X, &kOcfe2Y, &kOcfe3X, &kOcfe3Y, &kOcfe4X, &kOcfe4Y};
}

// A rule with what the check needs to know of it.
struct RuleFacts {
    const qz::rules::Rule* rule = nullptr;
    int axis = -1;             // 0: x, 1: y, -1: a start rule
    bool collocation = false;  // coefficients stored to five decimals
    int degree = 0;            // exact up to this degree along its axis, on equal spacings
};

inline RuleFacts FactsOf(int number) {
    const auto all = blocks();
    for (std::size_t k = 0; k < all.size(); ++k)
        for (const qz::rules::Rule& rule : *all[k]) {
            if (rule.number != number) continue;
            RuleFacts f;
            f.rule = &rule;
            f.axis = k == 0 ? -1 : static_cast<int>((k + 1) % 2);
            f.collocation = all[k] == &kOcfe2X || all[k] == &kOcfe2Y || all[k] == &kOcfe3X || all[k] == &kOcfe3Y ||
                            all[k] == &kOcfe4X || all[k] == &kOcfe4Y;
            f.degree = f.axis < 0 ? rule.degree.axis[0] : rule.degree.axis[static_cast<std::size_t>(f.axis)];
            return f;
        }
    return {};
}

// True for a rule that takes the central difference across a section
// boundary with the sum of two sections' spacings (a term HX(s+1) or
// HY(sy+1)).
inline bool ReachesAcrossBoundary(const qz::rules::Rule& r) {
    using qz::rules::Index;
    using qz::rules::Sym;
    for (const qz::rules::TermPattern& t : r.terms)
        if ((t.array == static_cast<std::uint8_t>(Array2D::HX) && t.idx[0] == Index{Sym::s, 1}) ||
            (t.array == static_cast<std::uint8_t>(Array2D::HY) && t.idx[0] == Index{Sym::sy, 1}))
            return true;
    return false;
}

// The degree to which a recorded instance is exact: its rule's, but 1 for a
// row across a section boundary where the two spacings differ.
inline int InstanceDegree(const QZ_EquationSystem& sys, std::size_t eq, const RuleFacts& facts) {
    if (facts.rule && ReachesAcrossBoundary(*facts.rule) && qz::check::TwoSpacingsDiffer(sys, eq)) return 1;
    return facts.degree;
}

// Relative tolerance of a residual against its size: rounding for the
// difference rows, a few units of 1e-5 for the collocation rows.
inline double RelativeTolerance(const RuleFacts& facts) { return facts.collocation ? 5e-5 : 1e-12; }

}  // namespace qz::d2
