// Every rule of the two-dimensional distribution, evaluated by the host from
// the recorded expressions, is zero on polynomials up to the degree that the
// rule is built for along its axis: VALUE holds P(x) Q(y) at the nodes, the
// derivative and integral arrays their exact values.
//
// Finite-difference rows hold to rounding, collocation rows to their five
// stored decimals (5e-5 of the residual's size). The rows that reach across
// a section boundary with the sum of the two sections' spacings (CFD2 and
// CFD4, both axes) are first order where those spacings differ, and are
// held to degree 1 there.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/exactness_check.h"
#include "tests/method_settings.h"
#include "tests/distribution2d_test_support.h"

namespace {

using domaintest::DomainSettings;
using d2test::Rig;

struct Layout {
    std::string name;
    DomainSettings x, y;
};

// The same method on both axes, each axis once with one section, once with
// equal and once with unequal spacings.
std::vector<Layout> Layouts(const char* method, const char* ebc, int hod) {
    DomainSettings one;
    one.method = method;
    one.ebc = ebc;
    one.hod = hod;
    DomainSettings equal = one;
    equal.sections = 2;
    equal.length = 2.0;
    equal.spacing = 0.125;
    DomainSettings three = one;
    three.sections = 3;
    three.locations = {0.3, 0.55};
    three.sectionSpacing = {0.05, 0.0625, 0.03};
    DomainSettings two = one;
    two.sections = 2;
    two.locations = {0.4};
    two.sectionSpacing = {0.1, 0.05};
    return {{"x one section, y three unequal", one, three},
            {"x two equal, y two unequal", equal, two},
            {"x three unequal, y two equal", three, equal}};
}

TEST(Distribution2DExactness, EveryRuleIsExactUpToItsDegreeAlongItsAxis) {
    std::map<int, int> seen;  // rule -> instances checked
    std::set<int> firstOrderAcross;  // crossing rules held to degree 1
    qztest::ForEachMethodSetting([&](const char* method, const char* ebc, int hod) {
        for (const Layout& layout : Layouts(method, ebc, hod)) {
            d2test::DistSettings ds;
            ds.integrals = {"idx", "idy", "idxdy"};
            Rig rig(layout.x, layout.y, ds);
            rig.Run();
            const QZ_EquationSystem& sys = rig.system;
            ASSERT_TRUE(sys.Problems().empty());
            const std::string where =
                std::string(method) + " " + ebc + " HOD " + std::to_string(hod) + ", " + layout.name;
            qztest::CheckExactness(
                sys, where, &d2test::FactsOf, &qz::d2::InstanceDegree,
                [&](const qz::check::Polynomial& p) { d2test::GiveValues(rig, p, p); }, seen, firstOrderAcross);
        }
    });
    for (int n = 1; n <= 233; ++n) EXPECT_GT(seen[n], 0) << "rule " << n << " was never checked";
    // Only the documented rows fall to first order, and they do.
    EXPECT_EQ(firstOrderAcross, (std::set<int>{62, 70, 84, 102}));
}

}  // namespace
