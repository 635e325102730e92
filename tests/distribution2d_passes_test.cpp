// The equation passes of the two-dimensional distribution through the host:
// the two passes in step for every method on both axes, the groups of the
// blocks, the status arithmetic of the passes and the mended failures, among
// them the refusal of a model whose counts the host cannot hold in 32 bits.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "host/qz_matrix.h"
#include "tests/distribution2d_test_support.h"
#include "tests/expression_pass_check.h"
#include "tests/method_settings.h"
#include "tests/passes_in_step.h"

namespace {

using domaintest::DomainSettings;
using d2test::DistSettings;
using d2test::Rig;

using qztest::kMethodCount;
using qztest::kMethods;

// Three sections of three spacings, or two of two.
DomainSettings Three(const char* method, const char* ebc = "") {
    DomainSettings d;
    d.method = method;
    d.sections = 3;
    d.locations = {0.3, 0.55};
    d.sectionSpacing = {0.05, 0.0625, 0.03};
    d.hod = 2;
    d.ebc = ebc;
    return d;
}
DomainSettings Two(const char* method, const char* ebc = "") {
    DomainSettings d;
    d.method = method;
    d.sections = 2;
    d.locations = {0.4};
    d.sectionSpacing = {0.1, 0.05};
    d.hod = 2;
    d.ebc = ebc;
    return d;
}

DistSettings AllIntegrals() {
    DistSettings d;
    d.integrals = {"idx", "idy", "idxdy"};
    return d;
}

struct Config {
    std::string name;
    DomainSettings x, y;
    int xMethod, yMethod;  // positions in kMethods
};

// Every method on x (three unequal sections) against another on y (two),
// and the other way round; the collocation methods with both boundary
// conditions.
std::vector<Config> Configs() {
    std::vector<Config> out;
    for (int k = 0; k < kMethodCount; ++k) {
        const int other = (k + 3) % kMethodCount;
        const char* ebcX = k % 2 ? "Forward" : "Backward";
        const char* ebcY = k % 2 ? "Backward" : "Forward";
        out.push_back({std::string("x ") + kMethods[k] + " / y " + kMethods[other], Three(kMethods[k], ebcX),
                       Two(kMethods[other], ebcY), k, other});
        out.push_back({std::string("x ") + kMethods[other] + " / y " + kMethods[k], Two(kMethods[other], ebcX),
                       Three(kMethods[k], ebcY), other, k});
    }
    return out;
}

TEST(Distribution2DPasses, StructureAndExpressionPassesStayInStep) {
    for (const Config& c : Configs()) {
        Rig rig(c.x, c.y, AllIntegrals());
        ASSERT_EQ(rig.x->NUMSECTIONS.v() + rig.y->NUMSECTIONS.v(), 5) << c.name;
        const qzhost::EquationPassResult r = rig.Run();
        const QZ_EquationSystem& sys = rig.system;
        ASSERT_GT(sys.StructureCount(), 1000u) << c.name;
        qztest::ExpectPassesInStep(sys, r, rig.dist->m_localEqnCount, rig.dist->m_localJacCount, c.name);
        std::set<int> groups;
        for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
            groups.insert(sys.Group(eq) - rig.dist->m_firstGroup);
        }
        // The start groups, the x method's X block and the y method's Y block.
        EXPECT_EQ(groups, (std::set<int>{1, 2, 3, 4 + 2 * c.xMethod, 5 + 2 * c.yMethod})) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Status arithmetic.

DomainSettings Small(const char* method) {
    DomainSettings d;
    d.method = method;
    d.length = 1.0;
    d.spacing = 0.25;
    return d;
}

TEST(Distribution2DPasses, StructurePassAddsItsInstancesToTheBaseCount) {
    Rig rig(Small("BFD1"), Small("CFD2"), AllIntegrals());
    rig.Run();
    const int instances = static_cast<int>(rig.system.ExpressionCount());
    ASSERT_GT(instances, 0);

    qztest::ExpectStructurePassCountsFromBase(*rig.dist, instances);
}

// The group base is the host's last group at each run.
TEST(Distribution2DPasses, GroupBaseIsTakenAtEveryRun) {
    Rig rig(Small("BFD1"), Small("BFD1"));
    const int saved = QZ_ModelType::m_stLastGroup;
    QZ_ModelType::m_stLastGroup = 100;
    rig.Run();
    EXPECT_EQ(rig.dist->m_firstGroup, 100);
    EXPECT_EQ(rig.system.Group(0), 104);  // BFD1 X block
    QZ_ModelType::m_stLastGroup = 300;
    rig.system.Clear();
    rig.Run();
    EXPECT_EQ(rig.dist->m_firstGroup, 300);
    EXPECT_EQ(rig.system.Group(0), 304);
    QZ_ModelType::m_stLastGroup = saved;
}

TEST(Distribution2DPasses, ExpressionPassCountsOnFromTheBaseResult) {
    Rig rig(Small("CFD2"), Small("OCFE2"), AllIntegrals());
    rig.Run();
    const int instances = static_cast<int>(rig.system.ExpressionCount());

    QZ_EquationSystem sys;
    EXPECT_EQ(qztest::ExpressionPassOnBase(*rig.dist, sys, 5), 5 + instances);
    qztest::ExpectStartEquationAtFive(sys, static_cast<std::size_t>(instances), "(0,0)");
    auto [t, tend] = sys.Tokens(5);
    ASSERT_EQ(tend - t, 2);
    EXPECT_EQ(d2test::IdOf(sys, t[1].index()), (d2test::TermId{"IDX", 0, 0}));
}

// Mended: the expression pass needs the group base of a structure pass of
// the same object; without one it reports a failure and adds nothing. A
// structure pass that stopped on a negative base result stores no base
// either.
TEST(Distribution2DPasses, ExpressionPassWithoutStructurePassFails) {
    Rig rig(Small("BFD1"), Small("BFD1"), AllIntegrals());
    qztest::ExpectExpressionPassNeedsStructurePass(rig);
}

// With INTEGRALS "None" and no method the distribution knows, no instance.
TEST(Distribution2DPasses, UnknownMethodsAndNoIntegralsGiveNoEquations) {
    Rig rig(Small("NOSUCH"), Small("bfd9"));
    const qzhost::EquationPassResult r = rig.Run();
    EXPECT_EQ(r.structure, 0);
    EXPECT_EQ(r.expression, 0);
    EXPECT_EQ(rig.dist->m_localEqnCount, 0);
    EXPECT_EQ(rig.dist->m_localJacCount, 0);
}

// Mended: the host counts equations and non-zeros in 32 bits. A model whose
// counts could pass INT32_MAX (here 20001 nodes per axis, some 2.8e9
// equations) is refused by both passes before any instance is registered or
// any element made; the domains themselves are small objects.
TEST(Distribution2DPasses, ModelsBeyondThirtyTwoBitCountsAreRefused) {
    DomainSettings big;
    big.method = "BFD1";
    big.spacing = 0.00005;
    big.hod = 2;
    Rig rig(big, big, AllIntegrals());
    ASSERT_EQ(rig.EndX(), 20000);
    ASSERT_EQ(rig.EndY(), 20000);
    const qzhost::EquationPassResult r = rig.Run();
    EXPECT_EQ(r.structure, qz::kRefusedStatus);
    EXPECT_EQ(rig.system.StructureCount(), 0u);
    // the expression pass refuses it on its own as well
    rig.dist->m_equationsSetUp = true;
    EXPECT_EQ(qztest::ExpressionPassOnBase(*rig.dist, rig.system, 0), qz::kRefusedStatus);
    EXPECT_EQ(rig.system.ExpressionCount(), 0u);
    EXPECT_EQ(rig.system.NonZeroCount(), 0u);
    // no element of any array was made
    QZ_DISTRIBUTION2D& d = *rig.dist;
    for (QZ_Matrix* array : std::initializer_list<QZ_Matrix*>{&d.DDX, &d.DDY, &d.D2DX2, &d.D2DY2, &d.IDX, &d.IDY,
                                                              &d.IDXDY})
        EXPECT_EQ(array->ElementVector().Elements(), 0);
}

}  // namespace
