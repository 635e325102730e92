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

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "check/residual_size.h"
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
    std::map<int, int> firstOrderAcross;  // crossing rule -> instances held to degree 1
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
            std::vector<d2test::RuleFacts> info(sys.ExpressionCount());
            for (std::size_t eq = 0; eq < info.size(); ++eq) info[eq] = d2test::FactsOf(qz::check::RuleNumber(sys, eq));
            std::map<int, double> above;  // rule -> worst |residual| / tolerance one degree above
            for (int degree = 0; degree <= 6; ++degree) {
                d2test::GiveValues(rig, qz::check::CheckPolynomial(degree), qz::check::CheckPolynomial(degree));
                for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
                    const int rule = info[eq].rule->number;
                    const int design = qz::d2::InstanceDegree(sys, eq, info[eq]);
                    if (design != info[eq].degree && degree == 0) ++firstOrderAcross[rule];
                    const double residual = sys.Residual(eq);
                    const double tol =
                        qz::d2::RelativeTolerance(info[eq]) * qz::check::ResidualSize(sys, eq) + 1e-300;
                    if (degree <= design) {
                        ASSERT_LE(std::fabs(residual), tol)
                            << where << ": rule " << rule << ", equation " << eq << ", degree " << degree;
                        if (degree == 0) ++seen[rule];
                    } else if (degree == design + 1 && !info[eq].collocation) {
                        above[rule] = std::max(above[rule], std::fabs(residual) / tol);
                    }
                }
            }
            // The check has teeth: each difference rule misses a
            // polynomial one degree above its own by far.
            for (const auto& [rule, ratio] : above)
                EXPECT_GT(ratio, 1e3) << where << ": rule " << rule << " is exact beyond its degree";
        }
    });
    for (int n = 1; n <= 233; ++n) EXPECT_GT(seen[n], 0) << "rule " << n << " was never checked";
    // Only the documented rows fall to first order, and they do.
    std::vector<int> crossing;
    for (const auto& [rule, n] : firstOrderAcross) crossing.push_back(rule);
    EXPECT_EQ(crossing, (std::vector<int>{62, 70, 84, 102}));
}

}  // namespace
