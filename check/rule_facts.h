// What the equation checks and the host program's reports know of a rule of
// a distribution: the method and axis of the block it sits in, whether its coefficients are stored
// collocation weights, the degree along its axis up to which an instance is
// exact (from the rule table) and the tolerance against which its residual is
// judged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "check/spacings.h"
#include "equations/method_dispatch.h"
#include "equations/rule.h"
#include "host/qz_equations.h"

namespace qz::check {

struct RuleFacts {
    const qz::rules::Rule* rule = nullptr;
    int method = -1;           // in qz::equations::kMethodNames; -1: a start rule
    int axis = -1;             // 0: x, 1: y, 2: z, -1: a start rule
    bool collocation = false;  // coefficients stored to five decimals
    int degree = 0;            // exact up to this degree along its axis, on equal spacings

    // "CFD4", or "start" for an integral's start rule.
    const char* MethodName() const {
        return method < 0 ? "start" : qz::equations::kMethodNames[static_cast<std::size_t>(method)];
    }
    // 'x', 'y' or 'z'; '-' for a start rule.
    char AxisLetter() const { return axis < 0 ? '-' : static_cast<char>('x' + axis); }
};

// The facts of every rule of a distribution by its number, read once from
// the distribution's start block and its method tables: a rule's method and
// axis are those of the table it sits in.
class RuleCatalogue {
public:
    template <std::size_t N>
    RuleCatalogue(const qz::rules::Block& start, const qz::equations::MethodTables<N>& methods) {
        Add(start, -1, -1);
        for (std::size_t m = 0; m < methods.size(); ++m)
            for (std::size_t a = 0; a < N; ++a) Add(*methods[m][a], static_cast<int>(m), static_cast<int>(a));
    }
    // The facts of rule `number`; no rule (null) for a number the tables lack.
    const RuleFacts& operator()(int number) const {
        return number > 0 && static_cast<std::size_t>(number) < m_facts.size() ? m_facts[static_cast<std::size_t>(number)]
                                                                              : m_none;
    }
    // The highest rule number.
    int LastNumber() const { return static_cast<int>(m_facts.size()) - 1; }

private:
    void Add(const qz::rules::Block& block, int method, int axis) {
        for (const qz::rules::Rule& rule : block) {
            if (rule.number <= 0) continue;
            const auto n = static_cast<std::size_t>(rule.number);
            if (n >= m_facts.size()) m_facts.resize(n + 1);
            RuleFacts& f = m_facts[n];
            f.rule = &rule;
            f.method = method;
            f.axis = axis;
            f.collocation = method >= static_cast<int>(qz::equations::Method::OCFE2);
            f.degree = rule.degree.axis[static_cast<std::size_t>(axis < 0 ? 0 : axis)];
        }
    }
    std::vector<RuleFacts> m_facts;
    RuleFacts m_none;
};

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
