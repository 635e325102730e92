// What the equation checks know of a rule of a distribution over several
// domains: the axis its block runs along, whether its coefficients are stored
// collocation weights, the degree along its axis up to which an instance is
// exact (from the rule table) and the tolerance against which its residual is
// judged.
//
// The blocks of a distribution come in pass order: the start rules, then for
// each method its axis blocks (x, y, ...), the collocation methods last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "check/spacings.h"
#include "equations/rule.h"
#include "host/qz_equations.h"

namespace qz::check {

struct RuleFacts {
    const qz::rules::Rule* rule = nullptr;
    int axis = -1;             // 0: x, 1: y, 2: z, -1: a start rule
    bool collocation = false;  // coefficients stored to five decimals
    int degree = 0;            // exact up to this degree along its axis, on equal spacings
};

// The three collocation methods close the method order.
inline constexpr std::size_t kCollocationMethods = 3;

inline RuleFacts FactsOf(int number, std::span<const qz::rules::Block* const> blocks, std::size_t axes) {
    for (std::size_t k = 0; k < blocks.size(); ++k)
        for (const qz::rules::Rule& rule : *blocks[k]) {
            if (rule.number != number) continue;
            RuleFacts f;
            f.rule = &rule;
            f.axis = k == 0 ? -1 : static_cast<int>((k - 1) % axes);
            f.collocation = k + kCollocationMethods * axes >= blocks.size();
            f.degree = f.axis < 0 ? rule.degree.axis[0] : rule.degree.axis[static_cast<std::size_t>(f.axis)];
            return f;
        }
    return {};
}

// True for a rule that takes the central difference across a section
// boundary with the sum of two sections' spacings: a term naming the
// element length (array ids from `first_length`) of section s + 1.
inline bool ReachesAcrossBoundary(const qz::rules::Rule& r, std::uint8_t first_length) {
    for (const qz::rules::TermPattern& t : r.terms)
        if (t.array >= first_length && t.idx[0].off == 1) return true;
    return false;
}

// The degree to which a recorded instance is exact: its rule's, but 1 for a
// row across a section boundary where the two spacings differ.
inline int InstanceDegree(const QZ_EquationSystem& sys, std::size_t eq, const RuleFacts& facts,
                          std::uint8_t first_length) {
    if (facts.rule && ReachesAcrossBoundary(*facts.rule, first_length) && TwoSpacingsDiffer(sys, eq)) return 1;
    return facts.degree;
}

// Relative tolerance of a residual against its size: rounding for the
// difference rows, a few units of 1e-5 for the collocation rows.
inline double RelativeTolerance(const RuleFacts& facts) { return facts.collocation ? 5e-5 : 1e-12; }

}  // namespace qz::check
