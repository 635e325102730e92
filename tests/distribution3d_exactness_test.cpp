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

#include <map>
#include <set>
#include <string>
#include <vector>

#include "distribution3d/block_roles_3d.h"
#include "tests/distribution3d_test_support.h"
#include "tests/exactness_check.h"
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
            qztest::CheckExactness(
                sys, where, &qz::d3::FactsOf, &qz::d3::InstanceDegree,
                [&](const qz::check::Polynomial& p) {
                    const qz::check::Polynomial f[3] = {p, p, p};
                    d3test::GiveValues(rig, f);
                },
                seen, firstOrderAcross);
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
