// The equation passes of the three-dimensional distribution through the
// host: both passes in step for every method on each axis, the groups of the
// blocks, the start equations, the loop order of each block's parts, the
// status arithmetic of the passes and the mended failures, among them the
// refusal of a model whose counts the host cannot hold in 32 bits.
#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "distribution3d/block_roles_3d.h"
#include "distribution3d/rules_3d.h"
#include "host/qz_alloc.h"
#include "host/qz_matrix.h"
#include "tests/distribution3d_test_support.h"
#include "tests/expression_pass_check.h"
#include "tests/method_settings.h"
#include "tests/passes_in_step.h"

namespace {

using d3test::DistSettings;
using d3test::Rig;
using d3test::TermId;
using domaintest::DomainSettings;

using qztest::kMethodCount;
using qztest::kMethods;

// Small layouts: one section, two of equal and two of unequal spacings.
DomainSettings Layout(const char* method, int kind, const char* ebc = "") {
    DomainSettings d;
    d.method = method;
    d.ebc = ebc;
    d.hod = 2;
    if (kind == 0) {
        d.spacing = 0.25;
    } else if (kind == 1) {
        d.sections = 2;
        d.spacing = 0.125;
    } else {
        d.sections = 2;
        d.locations = {0.5};
        d.sectionSpacing = {0.125, 0.1};
    }
    return d;
}

DistSettings AllIntegrals() {
    DistSettings d;
    d.integrals = d3test::kAllIntegrals;
    return d;
}

struct Config {
    std::string name;
    int method[3];  // positions in kMethods, per axis
    int layout[3];
};

// Every method on every axis, beside two other methods, over layouts that
// differ per axis; the collocation methods with both boundary conditions.
std::vector<Config> Configs() {
    std::vector<Config> out;
    for (int k = 0; k < kMethodCount; ++k)
        for (int rot = 0; rot < 3; ++rot) {
            Config c;
            for (int a = 0; a < 3; ++a) {
                c.method[(a + rot) % 3] = (k + 4 * a) % kMethodCount;
                c.layout[(a + rot) % 3] = (a + k) % 3;
            }
            c.name = std::string("x ") + kMethods[c.method[0]] + " / y " + kMethods[c.method[1]] + " / z " +
                     kMethods[c.method[2]];
            out.push_back(c);
        }
    return out;
}

TEST(Distribution3DPasses, StructureAndExpressionPassesStayInStep) {
    for (const Config& c : Configs()) {
        const char* ebc[3] = {"Backward", "Forward", c.method[0] % 2 ? "Backward" : "Forward"};
        Rig rig(Layout(kMethods[c.method[0]], c.layout[0], ebc[0]), Layout(kMethods[c.method[1]], c.layout[1], ebc[1]),
                Layout(kMethods[c.method[2]], c.layout[2], ebc[2]), AllIntegrals());
        const qzhost::EquationPassResult r = rig.Run();
        const QZ_EquationSystem& sys = rig.system;
        ASSERT_GT(sys.StructureCount(), 1000u) << c.name;
        qztest::ExpectPassesInStep(sys, r, rig.dist->m_localEqnCount, rig.dist->m_localJacCount, c.name);
        std::set<int> groups;
        for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) groups.insert(sys.Group(eq) - rig.dist->m_firstGroup);
        // The seven start groups and each axis's block of its method.
        EXPECT_EQ(groups, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8 + 3 * c.method[0], 9 + 3 * c.method[1],
                                         10 + 3 * c.method[2]}))
            << c.name;
    }
}

// ---------------------------------------------------------------------------
// Start equations.

DomainSettings Small(const char* method) {
    DomainSettings d;
    d.method = method;
    d.spacing = 0.5;  // two intervals: ENDNODE 2
    return d;
}

TEST(Distribution3DPasses, StartEquationsCoverEachFirstPlaneOnce) {
    struct Case {
        std::vector<std::string> integrals;
        std::map<int, int> instances;  // start rule -> instances
    };
    const Case cases[] = {
        {{"idxdydz"}, {{1, 9}, {4, 9}, {5, 6}, {10, 9}, {11, 6}, {12, 4}}},
        {{"idx"}, {{1, 9}}},
        {{"idy"}, {{2, 9}}},
        {{"idz"}, {{3, 9}}},
        {{"idxdy"}, {{1, 9}, {4, 9}, {5, 6}}},
        {{"idxdz"}, {{1, 9}, {6, 9}, {7, 6}}},
        {{"idydz"}, {{2, 9}, {8, 9}, {9, 6}}},
    };
    for (const Case& c : cases) {
        DistSettings ds;
        ds.integrals = c.integrals;
        Rig rig(Small("NOSUCH"), Small("NOSUCH"), Small("NOSUCH"), ds);
        ASSERT_EQ(rig.End(0), 2);
        rig.Run();
        const QZ_EquationSystem& sys = rig.system;
        std::map<int, int> seen;
        std::set<TermId> zeroed;
        for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
            const int rule = qz::check::RuleNumber(sys, eq);
            ++seen[rule];
            EXPECT_EQ(sys.Group(eq) - rig.dist->m_firstGroup, qz::d3::kStart3D[static_cast<std::size_t>(rule - 1)].group);
            const TermId id = d3test::IdOf(sys, qztest::TermsOf(sys, eq).front());
            EXPECT_TRUE(zeroed.insert(id).second) << c.integrals[0] << ": " << id.array << " zeroed twice";
            // on a first plane of one of the integrated axes
            const bool x = id.array.find('X') != std::string::npos && id.i == 0;
            const bool y = id.array.find('Y') != std::string::npos && id.j == 0;
            const bool z = id.array.find('Z') != std::string::npos && id.k == 0;
            EXPECT_TRUE(x || y || z) << id.array;
        }
        EXPECT_EQ(seen, c.instances) << c.integrals[0];
    }
}

// ---------------------------------------------------------------------------
// Loop order: which of the two other axes varies fastest in each part.

// The axis (0, 1, 2) that changes between the first two rows of `rule` that
// stand at different other-axis nodes.
int InnerAxis(const QZ_EquationSystem& sys, const std::set<int>& rules, int own) {
    bool have = false;
    TermId first;
    for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
        if (!rules.count(qz::check::RuleNumber(sys, eq))) continue;
        const TermId id = d3test::IdOf(sys, qztest::TermsOf(sys, eq).front());
        const int node[3] = {id.i, id.j, id.k};
        const int firstNode[3] = {first.i, first.j, first.k};
        if (!have) {
            first = id;
            have = true;
            continue;
        }
        for (int a = 0; a < 3; ++a)
            if (a != own && node[a] != firstNode[a]) return a;
    }
    return -1;
}

TEST(Distribution3DPasses, EachPartRunsItsOtherAxesInItsOwnOrder) {
    // inner axis of the first-derivative rows per method and axis (x, y, z)
    const int firstInner[10][3] = {
        {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0},  // BFD1 .. CFD2: the higher axis outermost
        {1, 0, 0},                                             // CFD4
        {2, 2, 0},                                             // UBFD4: x and y the lower one outermost
        {1, 2, 1},                                             // OCFE2: y and z the lower one outermost
        {2, 2, 1}, {2, 2, 1},                                  // OCFE3, OCFE4: the lower one everywhere
    };
    for (int m = 0; m < kMethodCount; ++m)
        for (int a = 0; a < 3; ++a) {
            const std::string where = std::string(kMethods[m]) + " axis " + std::to_string(a);
            DomainSettings d[3] = {Small("NOSUCH"), Small("NOSUCH"), Small("NOSUCH")};
            d[a] = Layout(kMethods[m], 2, "Backward");
            DistSettings ds;
            ds.integrals = d3test::kAllIntegrals;
            Rig rig(d[0], d[1], d[2], ds);
            rig.Run();
            const qz::rules::Block& blk = *qz::d3::blocks()[static_cast<std::size_t>(1 + 3 * m + a)];
            std::set<int> first, second, continuity, integral;
            for (const qz::rules::Rule& r : blk) {
                const auto id = static_cast<qz::d3::Array3D>(r.defines);
                using qz::d3::Array3D;
                const bool d1 = id == Array3D::DDX || id == Array3D::DDY || id == Array3D::DDZ;
                const bool d2 = id == Array3D::D2DX2 || id == Array3D::D2DY2 || id == Array3D::D2DZ2;
                if (d2) second.insert(r.number);
                else if (!d1) integral.insert(r.number);
            }
            // the continuity rows are the derivative rows after the second-derivative rows
            for (const qz::rules::Rule& r : blk)
                if (r.number > *second.rbegin() && !integral.count(r.number)) continuity.insert(r.number);
                else if (r.number < *second.begin()) first.insert(r.number);
            EXPECT_EQ(InnerAxis(rig.system, first, a), firstInner[m][a]) << where << " first derivatives";
            const bool xHigh = a == 0 && (m == 0 || m == 2);  // BFD1, FFD1 on x: z outermost
            const int lowInner = a == 2 ? 1 : 2;
            EXPECT_EQ(InnerAxis(rig.system, second, a), xHigh ? 1 : lowInner) << where << " second derivatives";
            EXPECT_EQ(InnerAxis(rig.system, continuity, a), xHigh ? 1 : lowInner) << where << " continuity";
            EXPECT_EQ(InnerAxis(rig.system, integral, a), a == 0 ? 1 : 0) << where << " integrals";
        }
}

// ---------------------------------------------------------------------------
// Status arithmetic.

TEST(Distribution3DPasses, StructurePassAddsItsInstancesToTheBaseCount) {
    Rig rig(Small("BFD1"), Small("CFD2"), Small("OCFE2"), AllIntegrals());
    rig.Run();
    const int instances = static_cast<int>(rig.system.ExpressionCount());
    ASSERT_GT(instances, 0);
    qztest::ExpectStructurePassCountsFromBase(*rig.dist, instances);
}

TEST(Distribution3DPasses, GroupBaseIsTakenAtEveryRun) {
    Rig rig(Small("BFD1"), Small("BFD1"), Small("BFD1"));
    const int saved = QZ_ModelType::m_stLastGroup;
    for (int base : {100, 300}) {
        QZ_ModelType::m_stLastGroup = base;
        rig.system.Clear();
        rig.Run();
        EXPECT_EQ(rig.dist->m_firstGroup, base);
        EXPECT_EQ(rig.system.Group(0), base + 8);  // BFD1 X block
    }
    QZ_ModelType::m_stLastGroup = saved;
}

TEST(Distribution3DPasses, ExpressionPassCountsOnFromTheBaseResult) {
    Rig rig(Small("CFD2"), Small("OCFE2"), Small("UBFD4"), AllIntegrals());
    rig.Run();
    const int instances = static_cast<int>(rig.system.ExpressionCount());
    QZ_EquationSystem sys;
    EXPECT_EQ(qztest::ExpressionPassOnBase(*rig.dist, sys, 5), 5 + instances);
    qztest::ExpectStartEquationAtFive(sys, static_cast<std::size_t>(instances), "(0,0,0)");
    auto [t, tend] = sys.Tokens(5);
    EXPECT_EQ(d3test::IdOf(sys, t[1].index()), (TermId{"IDX", 0, 0, 0}));
}

// Mended: group base and counts start defined, and the expression pass
// without a structure pass of the same object reports a failure.
TEST(Distribution3DPasses, ExpressionPassWithoutStructurePassFails) {
    Rig rig(Small("BFD1"), Small("BFD1"), Small("BFD1"), AllIntegrals());
    qztest::ExpectExpressionPassNeedsStructurePass(rig);
}

TEST(Distribution3DPasses, UnknownMethodsAndNoIntegralsGiveNoEquations) {
    Rig rig(Small("NOSUCH"), Small("bfd9"), Small(""));
    const qzhost::EquationPassResult r = rig.Run();
    EXPECT_EQ(r.structure, 0);
    EXPECT_EQ(r.expression, 0);
    EXPECT_EQ(rig.dist->m_localEqnCount, 0);
}

// Mended: the host counts equations and non-zeros in 32 bits. A model whose
// counts could pass INT32_MAX (here 1001 nodes per axis, some 13e9
// equations) is refused by both passes before any instance is registered or
// any element made; the domains themselves are small objects.
TEST(Distribution3DPasses, ModelsBeyondThirtyTwoBitCountsAreRefused) {
    DomainSettings big;
    big.method = "BFD1";
    big.spacing = 0.001;
    Rig rig(big, big, big, AllIntegrals());
    ASSERT_EQ(rig.End(0), 1000);
    const qzhost::EquationPassResult r = rig.Run();
    EXPECT_LT(r.structure, 0);
    EXPECT_EQ(rig.system.StructureCount(), 0u);
    // the expression pass refuses it on its own as well
    rig.dist->m_equationsSetUp = true;
    EXPECT_LT(qztest::ExpressionPassOnBase(*rig.dist, rig.system, 0), 0);
    EXPECT_EQ(rig.system.ExpressionCount(), 0u);
    // no element of any array was made
    QZ_DISTRIBUTION3D& d = *rig.dist;
    for (QZ_Matrix* array : std::initializer_list<QZ_Matrix*>{&d.DDX, &d.DDY, &d.DDZ, &d.D2DX2, &d.IDX, &d.IDXDYDZ})
        EXPECT_EQ(array->ElementVector().Elements(), 0);
    EXPECT_EQ(rig.system.ExpressionCount(), 0u);
    EXPECT_EQ(rig.system.NonZeroCount(), 0u);
}

// A refused allocation during either pass (an element that cannot be made)
// ends that pass with a failure status; run again with memory available the
// passes register what a pass that was refused nothing registers.
TEST(Distribution3DPasses, RefusedElementsEndThePassWithAFailureStatus) {
    Rig fresh(Small("CFD2"), Small("BFD1"), Small("OCFE2"), AllIntegrals());
    const qzhost::EquationPassResult unrefused = fresh.Run();
    for (long budget : {0L, 1L, 7L, 50L}) {
        Rig rig(Small("CFD2"), Small("BFD1"), Small("OCFE2"), AllIntegrals());
        const std::string where = "budget " + std::to_string(budget);
        qzhost::SetAllocationBudget(budget);
        const qzhost::EquationPassResult refused = rig.Run();
        qzhost::SetAllocationBudget(-1);
        EXPECT_TRUE(refused.structure < 0 || refused.expression < 0) << where;
        rig.system.Clear();
        const qzhost::EquationPassResult r = rig.Run();
        ASSERT_GT(r.structure, 0) << where;
        EXPECT_EQ(r.structure, unrefused.structure) << where;
        EXPECT_EQ(r.rowAdvance, unrefused.rowAdvance) << where;
        qztest::ExpectPassesInStep(rig.system, r, rig.dist->m_localEqnCount, rig.dist->m_localJacCount, where);
    }
}

}  // namespace
