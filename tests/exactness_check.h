// The exactness check of one recorded system of a distribution over several
// axes: for each degree 0 .. 6 the polynomial data of that degree is given
// and every equation's residual, evaluated by the host, must vanish up to the
// degree its rule is built for along its axis; one degree above, each
// difference rule must miss by far.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "check/polynomial.h"
#include "check/recorded_rule.h"
#include "check/residual_size.h"
#include "check/rule_facts.h"
#include "host/qz_equations.h"

namespace qztest {

using FactsFn = qz::check::RuleFacts (*)(int number);
using InstanceDegreeFn = int (*)(const QZ_EquationSystem& sys, std::size_t eq, const qz::check::RuleFacts& facts);

// `give(p)` sets the distribution's arrays from the polynomial p on every
// axis. Counts in `seen` the instances checked per rule, and adds to
// `firstOrderAcross` the rules whose instance is held below the rule's degree.
template <class Give>
void CheckExactness(const QZ_EquationSystem& sys, const std::string& where, FactsFn factsOf,
                    InstanceDegreeFn instanceDegree, Give give, std::map<int, int>& seen,
                    std::set<int>& firstOrderAcross) {
    std::vector<qz::check::RuleFacts> info(sys.ExpressionCount());
    for (std::size_t eq = 0; eq < info.size(); ++eq) info[eq] = factsOf(qz::check::RuleNumber(sys, eq));
    std::map<int, double> above;  // rule -> worst |residual| / tolerance one degree above
    for (int degree = 0; degree <= 6; ++degree) {
        give(qz::check::CheckPolynomial(degree));
        for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
            ASSERT_TRUE(info[eq].rule) << where << " equation " << eq;
            const int rule = info[eq].rule->number;
            const int design = instanceDegree(sys, eq, info[eq]);
            if (design != info[eq].degree) firstOrderAcross.insert(rule);
            const double residual = sys.Residual(eq);
            const double tol = qz::check::RelativeTolerance(info[eq]) * qz::check::ResidualSize(sys, eq) + 1e-300;
            if (degree <= design) {
                ASSERT_LE(std::fabs(residual), tol)
                    << where << ": rule " << rule << ", equation " << eq << ", degree " << degree;
                if (degree == 0) ++seen[rule];
            } else if (degree == design + 1 && !info[eq].collocation) {
                above[rule] = std::max(above[rule], std::fabs(residual) / tol);
            }
        }
    }
    // The check has teeth: each difference rule misses a polynomial one
    // degree above its own by far.
    for (const auto& [rule, ratio] : above)
        EXPECT_GT(ratio, 1e3) << where << ": rule " << rule << " is exact beyond its degree";
}

}  // namespace qztest
