// Every rule of every method, evaluated by the host from the recorded
// expressions, is zero on polynomials up to the degree that the rule is built
// for: VALUE holds the polynomial at the domain's node locations, DDX and
// D2DX2 its exact derivatives, IDX its exact integral over each node interval.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "check/residual_size.h"
#include "check/rule_check_1d.h"
#include "tests/method_settings.h"
#include "tests/distribution1d_test_support.h"

namespace {

using d1test::DistSettings;
using d1test::DomainSettings;
using d1test::Rig;

using qz::d1::InstanceDegree;
using qz::d1::IsCollocationRule;
using qz::d1::RelativeTolerance;

struct Layout {
    std::string name;
    DomainSettings domain;
    bool unequal;
};

std::vector<Layout> Layouts(const char* method, const char* ebc, int hod) {
    std::vector<Layout> out;
    DomainSettings one;  // one section, default spacing
    one.method = method;
    one.ebc = ebc;
    one.hod = hod;
    out.push_back({"one section", one, false});
    DomainSettings equal = one;  // two sections of the same spacing
    equal.sections = 2;
    equal.length = 2.0;
    equal.spacing = 0.125;
    out.push_back({"two equal sections", equal, false});
    DomainSettings unequal = one;  // three sections, three spacings
    unequal.sections = 3;
    unequal.locations = {0.3, 0.55};
    unequal.sectionSpacing = {0.05, 0.0625, 0.03};
    out.push_back({"three unequal sections", unequal, true});
    return out;
}

struct Worst {
    double ratio = 0;  // |residual| / tolerance
    int count = 0;
};

TEST(Distribution1DExactness, EveryRuleIsExactUpToItsDegree) {
    std::map<int, int> seen;  // rule -> instances checked
    int firstOrderAtBoundary = 0;
    qztest::ForEachMethodSetting([&](const char* method, const char* ebc, int hod) {
        for (const Layout& layout : Layouts(method, ebc, hod)) {
            DistSettings ds;
            ds.integrals = "idx";
            Rig rig(layout.domain, ds);
            rig.Run();
            const QZ_EquationSystem& sys = rig.system;
            ASSERT_TRUE(sys.Problems().empty());
            const std::string where =
                std::string(method) + " " + ebc + " HOD " + std::to_string(hod) + ", " + layout.name;
            std::map<int, Worst> above;  // rule -> worst at one degree above its own
            for (int degree = 0; degree <= 6; ++degree) {
                d1test::GiveValues(rig, d1test::TestPolynomial(degree));
                for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
                    const int rule = d1test::RuleOf(sys, eq);
                    // Rules 29 and 41 reach across a section boundary; where
                    // the two spacings differ they are first order only, and
                    // InstanceDegree holds them to degree 1 there.
                    const int design = InstanceDegree(sys, eq);
                    if (design != qz::d1::DesignDegree(rule)) {
                        ASSERT_TRUE(layout.unequal && (rule == 29 || rule == 41)) << where << " rule " << rule;
                        if (degree == 0) ++firstOrderAtBoundary;
                    }
                    const double residual = sys.Residual(eq);
                    const double tol = RelativeTolerance(rule) * qz::check::ResidualSize(sys, eq) + 1e-300;
                    if (degree <= design) {
                        ASSERT_LE(std::fabs(residual), tol)
                            << where << ": rule " << rule << " at node " << d1test::DefinedNode(sys, eq)
                            << ", degree " << degree;
                        if (degree == 0) ++seen[rule];
                    } else if (degree == design + 1 && !IsCollocationRule(rule)) {
                        Worst& w = above[rule];
                        w.ratio = std::max(w.ratio, std::fabs(residual) / tol);
                    }
                }
            }
            // The check has teeth: each difference rule misses a
            // polynomial one degree above its own by far.
            for (const auto& [rule, w] : above)
                EXPECT_GT(w.ratio, 1e3) << where << ": rule " << rule << " is exact beyond its degree";
        }
    });
    for (int n = 1; n <= 102; ++n) EXPECT_GT(seen[n], 0) << "rule " << n << " was never checked";
    EXPECT_GT(firstOrderAtBoundary, 0);
}

}  // namespace
