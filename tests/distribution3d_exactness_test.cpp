// Every rule of the three-dimensional distribution, evaluated by the host
// from the recorded expressions, is zero on polynomials up to the degree that
// the rule is built for along its axis: VALUE holds P(x) Q(y) R(z) at the
// nodes, the derivative and integral arrays their exact values.
//
// Finite-difference rows hold to rounding, collocation rows to their five
// stored decimals (5e-5 of the residual's size). The rows that reach across
// a section boundary with the sum of the two sections' spacings (CFD2 and
// CFD4, every axis) are first order where those spacings differ, and are
// held to degree 1 there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "check/residual_size.h"
#include "distribution3d/block_roles_3d.h"
#include "tests/distribution3d_test_support.h"
#include "tests/method_settings.h"

namespace {

using d3test::Rig;
using domaintest::DomainSettings;

// One section; two of equal spacings; two of unequal spacings.
DomainSettings Layout(const char* method, const char* ebc, int hod, int kind) {
    DomainSettings d;
    d.method = method;
    d.ebc = ebc;
    d.hod = hod;
    if (kind == 0) {
        d.spacing = 0.25;
    } else if (kind == 1) {
        d.sections = 2;
        d.length = 2.0;
        d.spacing = 0.25;
    } else {
        d.sections = 2;
        d.locations = {0.5};
        d.sectionSpacing = {0.125, 0.1};
    }
    return d;
}

TEST(Distribution3DExactness, EveryRuleIsExactUpToItsDegreeAlongItsAxis) {
    std::map<int, int> seen;              // rule -> instances checked
    std::set<int> firstOrderAcross;       // crossing rules held to degree 1
    qztest::ForEachMethodSetting([&](const char* method, const char* ebc, int hod) {
        for (int rot = 0; rot < 3; ++rot) {
            d3test::DistSettings ds;
            ds.integrals = d3test::kAllIntegrals;
            Rig rig(Layout(method, ebc, hod, rot), Layout(method, ebc, hod, (rot + 1) % 3),
                    Layout(method, ebc, hod, (rot + 2) % 3), ds);
            rig.Run();
            const QZ_EquationSystem& sys = rig.system;
            ASSERT_TRUE(sys.Problems().empty());
            const std::string where = std::string(method) + " " + ebc + " HOD " + std::to_string(hod) + ", layouts " +
                                      std::to_string(rot);
            std::vector<qz::check::RuleFacts> info(sys.ExpressionCount());
            for (std::size_t eq = 0; eq < info.size(); ++eq) info[eq] = qz::d3::FactsOf(qz::check::RuleNumber(sys, eq));
            std::map<int, double> above;  // rule -> worst |residual| / tolerance one degree above
            for (int degree = 0; degree <= 6; ++degree) {
                const qz::check::Polynomial p = qz::check::CheckPolynomial(degree);
                const qz::check::Polynomial f[3] = {p, p, p};
                d3test::GiveValues(rig, f);
                for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
                    ASSERT_TRUE(info[eq].rule) << where << " equation " << eq;
                    const int rule = info[eq].rule->number;
                    const int design = qz::d3::InstanceDegree(sys, eq, info[eq]);
                    if (design != info[eq].degree) firstOrderAcross.insert(rule);
                    const double residual = sys.Residual(eq);
                    const double tol =
                        qz::check::RelativeTolerance(info[eq]) * qz::check::ResidualSize(sys, eq) + 1e-300;
                    if (degree <= design) {
                        ASSERT_LE(std::fabs(residual), tol)
                            << where << ": rule " << rule << ", equation " << eq << ", degree " << degree;
                        if (degree == 0) ++seen[rule];
                    } else if (degree == design + 1 && !info[eq].collocation) {
                        above[rule] = std::max(above[rule], std::fabs(residual) / tol);
                    }
                }
            }
            // The check has teeth: each difference rule misses a polynomial
            // one degree above its own by far.
            for (const auto& [rule, ratio] : above)
                EXPECT_GT(ratio, 1e3) << where << ": rule " << rule << " is exact beyond its degree";
        }
    });
    for (int n = 1; n <= qz::d3::kRuleCount3D; ++n) EXPECT_GT(seen[n], 0) << "rule " << n << " was never checked";
    // Only the documented rows fall to first order: CFD2's and CFD4's rows
    // across a boundary, on every axis.
    std::set<int> crossing;
    for (const qz::rules::Block* b : {&qz::d3::kCfd2X, &qz::d3::kCfd2Y, &qz::d3::kCfd2Z})
        crossing.insert((*b)[qz::d3::role::cfd2::Across].number);
    for (const qz::rules::Block* b : {&qz::d3::kCfd4X, &qz::d3::kCfd4Y, &qz::d3::kCfd4Z})
        crossing.insert((*b)[qz::d3::role::cfd4::BoundaryAcross].number);
    EXPECT_EQ(firstOrderAcross, crossing);
}

}  // namespace
