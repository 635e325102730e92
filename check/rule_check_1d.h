// Checking the recorded equations of a one-dimensional distribution on
// polynomial data: the degree up to which each rule is exact (from the rule
// table) and the tolerance against which a residual is judged.
//
// Reads a recorded equation system only; used by the tests and by the host
// program's check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "check/recorded_rule.h"
#include "check/rule_facts.h"
#include "check/spacings.h"
#include "distribution1d/rules_1d.h"
#include "host/qz_equations.h"
#include "host/qz_params.h"

namespace qz::d1 {

// The facts of every rule by number (method, axis, degree, tolerance).
inline const qz::check::RuleCatalogue& Catalogue() {
    static const qz::check::RuleCatalogue catalogue(kStart, method_tables());
    return catalogue;
}

// Highest polynomial degree on which a rule (or rule n) is exact where its
// nodes are evenly spaced (kAnyDegree: every degree); 0 for no rule.
inline int DesignDegree(const qz::rules::Rule* r) { return r ? r->degree.axis[0] : 0; }
inline int DesignDegree(int n) { return DesignDegree(find_rule(n)); }

// The collocation blocks follow every finite-difference block.
inline bool IsCollocationRule(int n) { return n >= kOcfe2[0].number; }

// Relative tolerance of a rule's residual against its size: rounding for the
// difference rows; for the collocation rows, whose coefficients and element
// points are stored to five decimals, a few units of 1e-5 (OCFE3's integral
// rows sum to 0.21133 where the node interval is 0.21132: 2.2e-5).
inline double RelativeTolerance(int n) { return IsCollocationRule(n) ? 5e-5 : 1e-12; }

// True for a rule that takes the central difference across a section
// boundary with the sum of the two sections' spacings (a term
// ELEMENTLENGTH(s+1)).
inline bool ReachesAcrossBoundary(const qz::rules::Rule& r) {
    for (const qz::rules::TermPattern& t : r.terms)
        if (t.array == static_cast<std::uint8_t>(Array1D::ELEMENTLENGTH) &&
            t.idx[0] == qz::rules::Index{qz::rules::Sym::s, 1})
            return true;
    return false;
}

// The degree to which a recorded instance of rule `r` (null: none) is exact:
// a row across a section boundary is first order only where the two spacings
// differ.
inline int InstanceDegree(const QZ_EquationSystem& sys, std::size_t eq, const qz::rules::Rule* r) {
    if (r && ReachesAcrossBoundary(*r) && qz::check::TwoSpacingsDiffer(sys, eq)) return 1;
    return DesignDegree(r);
}
inline int InstanceDegree(const QZ_EquationSystem& sys, std::size_t eq) {
    return InstanceDegree(sys, eq, find_rule(qz::check::RuleNumber(sys, eq)));
}

}  // namespace qz::d1
