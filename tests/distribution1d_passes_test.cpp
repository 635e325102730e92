// The equation passes of the one-dimensional distribution through the host:
// instance order of the worked layouts, the two passes in step, the status
// arithmetic of the passes and the Jacobian's non-zeros.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/distribution1d_test_support.h"
#include "tests/method_settings.h"
#include "tests/passes_in_step.h"

namespace {

using d1test::DistSettings;
using d1test::DomainSettings;
using d1test::Rig;

DomainSettings Dom(const char* method, int sections, double length, double spacing, int hod = 0,
                   const char* ebc = "", std::vector<double> locations = {}, std::vector<double> sectionSpacing = {},
                   int nanSection = 0) {
    DomainSettings d;
    d.method = method;
    d.sections = sections;
    d.length = length;
    d.spacing = spacing;
    d.hod = hod;
    d.ebc = ebc;
    d.locations = std::move(locations);
    d.sectionSpacing = std::move(sectionSpacing);
    d.nanSection = nanSection;
    return d;
}

DistSettings Dist(std::optional<int> declared, std::optional<int> used, bool idx) {
    DistSettings d;
    d.declared = declared;
    d.used = used;
    if (idx) d.integrals = "idx";
    return d;
}

struct OrderCase {
    const char* name;
    DomainSettings domain;
    DistSettings dist;
    const char* expected;  // "rule@node" per equation
};

// The worked layouts: node counts {4} (length 1, spacing 0.25), {8} (the
// default spacing), {3} (spacing 1/3), {2, 2} (length 2, spacing 0.5),
// {4, 4} (length 2, spacing 0.25) and {4, 4} with section lengths 1 and 2.
TEST(Distribution1DPasses, WorkedLayoutsGiveTheirInstanceOrder) {
    const std::vector<double> at1 = {1.0};
    const std::vector<double> sp = {0.25, 0.5};
    const std::vector<OrderCase> cases = {
        {"BFD1 one section, U=1", Dom("BFD1", 1, 1, 0.25), {}, "2@0 3@1 3@2 3@3 3@4"},
        {"FFD1 one section, U=1", Dom("FFD1", 1, 1, 0.25), {}, "14@0 14@1 14@2 14@3 15@4"},
        {"BFD1 two sections, U=2", Dom("BFD1", 2, 2, 0.5, 2), {}, "2@0 3@1 3@2 3@3 3@4 4@1 4@3 5@2"},
        {"FFD1 two sections, U=2", Dom("FFD1", 2, 2, 0.5, 2), {}, "14@0 14@1 14@2 14@3 15@4 16@1 17@2 16@3"},
        {"bfd1 in lower case, U=0, idx", Dom("bfd1", 2, 2, 0.5), Dist(0, 0, true), "1@0 6@1 6@2 6@3 6@4"},
        {"BFD2 two sections, U=2, idx", Dom("BFD2", 2, 2, 0.5, 2), Dist({}, {}, true),
         "1@0 7@0 8@1 9@2 8@3 9@4 10@1 10@3 11@2 12@1 13@2 12@3 13@4"},
        {"Ffd2 two sections, U=2, idx", Dom("Ffd2", 2, 2, 0.5, 2), Dist({}, {}, true),
         "1@0 19@0 20@1 19@2 20@3 21@4 22@1 23@2 22@3 24@1 25@2 24@3 25@4"},
        {"CFD2 two sections, U=1", Dom("CFD2", 2, 2, 0.5), {}, "26@0 27@1 29@2 27@3 28@4"},
        {"CFD2 two sections, U=2, idx", Dom("CFD2", 2, 2, 0.5, 2), Dist({}, {}, true),
         "1@0 26@0 27@1 28@2 27@3 28@4 30@1 30@3 31@2 32@1 33@2 32@3 33@4"},
        {"CFD4 one section of 8, U=1", Dom("CFD4", 1, 1, 0), {}, "34@0 35@1 38@2 38@3 38@4 38@5 38@6 39@8 40@7"},
        {"CFD4 two sections, equal spacing, U=1", Dom("CFD4", 2, 2, 0.25), {},
         "34@0 35@1 38@2 43@3 43@4 37@5 38@6 39@8 40@7"},
        {"CFD4 two sections, different spacing, U=1", Dom("CFD4", 2, 3, 0, 0, "", at1, sp), {},
         "34@0 35@1 38@2 41@4 42@3 36@5 38@6 39@8 40@7"},
        {"CFD4 NaN spacing counts as different", Dom("CFD4", 2, 2, 0.25, 0, "", {}, {}, 2), {},
         "34@0 35@1 38@2 41@4 42@3 36@5 38@6 39@8 40@7"},
        {"CFD4 two sections, U=2, idx", Dom("CFD4", 2, 2, 0.25, 2), Dist({}, {}, true),
         "1@0 34@0 35@1 38@2 39@4 40@3 34@4 35@5 38@6 39@8 40@7 44@1 45@2 46@3 44@5 45@6 46@7 "
         "47@1 48@2 49@3 50@4 47@5 48@6 49@7 50@8"},
        {"UBFD4 two sections, U=1", Dom("UBFD4", 2, 3, 0, 0, "", at1, sp), {},
         "51@0 52@1 53@2 54@3 55@4 52@5 53@6 54@7 55@8"},
        {"UBFD4 two sections, U=2, idx", Dom("UBFD4", 2, 2, 0.25, 2), Dist({}, {}, true),
         "1@0 51@0 52@1 53@2 54@3 55@4 52@5 53@6 54@7 55@8 56@1 57@2 58@3 56@5 57@6 58@7 59@4 "
         "60@1 61@2 62@3 63@4 60@5 61@6 62@7 63@8"},
        {"OCFE2 one section of two elements, Backward", Dom("OCFE2", 1, 1, 0.25, 2), Dist({}, {}, true),
         "1@0 64@0 66@1 67@2 66@3 67@4 71@1 69@2 71@3 72@1 73@2 72@3 73@4"},
        {"OCFE2 one section of two elements, Forward", Dom("OCFE2", 1, 1, 0.25, 2, "Forward"), Dist({}, {}, true),
         "1@0 65@4 66@1 68@0 66@3 68@2 70@2 71@1 71@3 72@1 73@2 72@3 73@4"},
        {"OCFE2 two sections of one element, Backward", Dom("OCFE2", 2, 2, 0.5, 2), Dist({}, {}, true),
         "1@0 64@0 66@1 67@2 71@1 72@1 73@2 66@3 67@4 69@2 71@3 72@3 73@4"},
        // The node shared by the two sections gets its continuity equation with
        // "Forward" as it does with "Backward": twelve equations after rule 1.
        {"OCFE2 two sections of one element, Forward", Dom("OCFE2", 2, 2, 0.5, 2, "Forward"), Dist({}, {}, true),
         "1@0 66@1 68@0 70@2 71@1 72@1 73@2 65@4 66@3 68@2 71@3 72@3 73@4"},
        {"OCFE2 declared order 3: no continuity", Dom("OCFE2", 1, 1, 0.25), Dist(3, 2, false),
         "64@0 66@1 67@2 66@3 67@4 71@1 71@3"},
        {"OCFE2 declared order 2, U=1", Dom("OCFE2", 1, 1, 0.25), Dist(2, 1, false), "64@0 66@1 67@2 66@3 67@4"},
        {"ocfe3 and backward in lower case", Dom("ocfe3", 1, 1, 1.0 / 3, 2, "backward"), Dist({}, {}, true),
         "1@0 74@0 76@1 77@2 78@3 82@1 83@2 84@1 85@2 86@3"},
        {"OCFE4 two sections, Forward", Dom("OCFE4", 2, 2, 0.25, 2, "Forward"), {},
         "89@1 90@2 91@3 93@0 95@4 96@1 97@2 98@3 88@8 89@5 90@6 91@7 93@4 96@5 97@6 98@7"},
        // Neither "Backward" nor "Forward": the last node gets no DDX equation
        // and no continuity equation is made (the domain's valid list keeps a
        // user from entering such a name).
        {"OCFE2 with an EBC that is neither", Dom("OCFE2", 2, 2, 0.5, 2, "Central"), {},
         "66@1 68@0 71@1 66@3 68@2 71@3"},
        {"unknown method with idx", Dom("BFD3", 2, 2, 0.5, 2), Dist({}, {}, true), "1@0"},
        {"empty method", Dom("", 2, 2, 0.5, 2), {}, ""},
    };
    for (const OrderCase& c : cases) {
        Rig rig(c.domain, c.dist);
        rig.Run();
        EXPECT_EQ(d1test::OrderText(rig.system), c.expected) << c.name;
        EXPECT_TRUE(rig.system.Problems().empty()) << c.name << ": " << rig.system.Problems().front();
    }
}

// With the default length 1 and three sections the domain computes element
// lengths that differ in the last bit between sections 2 and 3; the exact
// comparison takes them as different, so that boundary gets rules 41, 42 and
// 36 while the boundary of sections 1 and 2 gets the five-point rows.
TEST(Distribution1DPasses, CfdFourComparesNeighbouringSpacingsExactly) {
    Rig rig(Dom("CFD4", 3, 1, 0));
    const double h1 = rig.Section(1).ELEMENTLENGTH.v(), h2 = rig.Section(2).ELEMENTLENGTH.v(),
                 h3 = rig.Section(3).ELEMENTLENGTH.v();
    rig.Run();
    const std::string order = d1test::OrderText(rig.system);
    ASSERT_EQ(rig.Section(2).BASE.v(), 8);
    ASSERT_EQ(rig.Section(3).BASE.v(), 16);
    EXPECT_EQ(h1 == h2, order.find("43@7 43@8 37@9") != std::string::npos) << order;
    EXPECT_EQ(h2 != h3, order.find("41@16 42@15 36@17") != std::string::npos) << order;
    EXPECT_NE(h2, h3) << "the layout no longer shows the last-bit difference; pick another";
}

// ---------------------------------------------------------------------------
// Lockstep: the k-th equation of the expression pass has the structure pass's
// k-th group, and its variable and parameter terms in walk order are that
// equation's non-zeros.

struct Config {
    std::string name;
    DomainSettings domain;
    DistSettings dist;
};

using qztest::kMethodCount;
using qztest::kMethods;

bool IsCollocation(const std::string& m) { return m.rfind("OCFE", 0) == 0; }

// Several sections with different spacings, with U = 1 and U = 2, with
// "idx", and for collocation with both boundary conditions.
std::vector<Config> MultiSectionConfigs() {
    std::vector<Config> out;
    for (const char* m : kMethods) {
        for (int used : {1, 2}) {
            for (const char* ebc : {"Backward", "Forward"}) {
                if (!IsCollocation(m) && std::string(ebc) == "Forward") continue;
                Config c;
                c.name = std::string(m) + " U=" + std::to_string(used) + " " + ebc;
                c.domain = Dom(m, 3, 1.0, 0, used, ebc, {0.3, 0.55}, {0.05, 0.05, 0.03});
                c.dist = Dist({}, {}, true);
                out.push_back(c);
            }
        }
    }
    return out;
}

TEST(Distribution1DPasses, StructureAndExpressionPassesStayInStep) {
    for (const Config& c : MultiSectionConfigs()) {
        Rig rig(c.domain, c.dist);
        ASSERT_EQ(rig.domain->NUMSECTIONS.v(), 3);
        const qzhost::EquationPassResult r = rig.Run();
        const QZ_EquationSystem& sys = rig.system;
        ASSERT_GT(sys.StructureCount(), 30u) << c.name;
        qztest::ExpectPassesInStep(sys, r, rig.dist->m_localEqnCount, rig.dist->m_localJacCount, c.name);
    }
}

// Groups: rule 1 in base + 1, each method's rules in its own group.
TEST(Distribution1DPasses, EachMethodHasItsGroup) {
    for (int k = 0; k < kMethodCount; ++k) {
        Rig rig(Dom(kMethods[k], 2, 1.0, 0, 2), Dist({}, {}, true));
        rig.Run();
        std::set<int> groups;
        for (std::size_t eq = 1; eq < rig.system.ExpressionCount(); ++eq) groups.insert(rig.system.Group(eq));
        ASSERT_GT(rig.system.ExpressionCount(), 1u);
        EXPECT_EQ(rig.system.Group(0), rig.dist->m_firstGroup + 1) << kMethods[k];
        EXPECT_EQ(groups, (std::set<int>{rig.dist->m_firstGroup + 2 + k})) << kMethods[k];
    }
}

// ---------------------------------------------------------------------------
// Status arithmetic of the two passes.


TEST(Distribution1DPasses, StructurePassAddsItsInstancesToTheBaseCount) {
    // BFD1 with node counts {2, 2}, U = 2 and "idx": 1 + 5 + 3 + 4 = 13... counted below.
    Rig rig(Dom("BFD1", 2, 2, 0.5, 2), Dist({}, {}, true));
    rig.Run();
    const int instances = static_cast<int>(rig.system.ExpressionCount());
    ASSERT_EQ(instances, 13);

    qztest::ExpectStructurePassCountsFromBase(*rig.dist, instances);
}

TEST(Distribution1DPasses, ExpressionPassCountsOnFromTheBaseResult) {
    Rig rig(Dom("CFD2", 2, 2, 0.5, 2), Dist({}, {}, true));
    rig.Run();
    const int instances = static_cast<int>(rig.system.ExpressionCount());

    QZ_EquationSystem sys;
    EXPECT_EQ(qztest::ExpressionPassOnBase(*rig.dist, sys, 5), 5 + instances);
    // The first equation is index 5: every operator and term of it carried 5.
    qztest::ExpectStartEquationAtFive(sys, static_cast<std::size_t>(instances), "(0)");
    EXPECT_EQ(rig.dist->m_localJacCount, 0);  // no cursors were given
}

// ---------------------------------------------------------------------------
// The Jacobian by forward differentiation has its non-zeros among the
// structure pass's, and every registered non-zero appears in it.

TEST(Distribution1DPasses, JacobianNonZerosLieWithinTheStructure) {
    for (const Config& c : MultiSectionConfigs()) {
        Rig rig(c.domain, c.dist);
        rig.Run();
        d1test::GiveValues(rig, d1test::TestPolynomial(3));
        const QZ_EquationSystem& sys = rig.system;
        std::vector<std::pair<std::int64_t, double>> row;
        for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
            sys.JacobianRow(eq, row);
            auto [nz, nzend] = sys.NonZeros(eq);
            const std::set<std::int64_t> structure(nz, nzend);
            std::set<std::int64_t> jac;
            for (const auto& [term, value] : row) {
                ASSERT_TRUE(std::isfinite(value)) << c.name << " equation " << eq;
                if (value != 0.0) jac.insert(term);
            }
            EXPECT_TRUE(std::includes(structure.begin(), structure.end(), jac.begin(), jac.end()))
                << c.name << " equation " << eq;
            // The defined element always enters with a non-zero derivative.
            EXPECT_TRUE(jac.count(*nz)) << c.name << " equation " << eq;
        }
    }
}

}  // namespace
