// The one-dimensional distribution as a type: identity, registration,
// lifecycle, and its assignment pass (index sets, derivative orders,
// INTEGRALS) together with what the equation passes make of those values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generic/generic_model.h"
#include "tests/distribution1d_test_support.h"
#include "tests/distribution_type_support.h"

namespace {

using d1test::DistSettings;
using d1test::DomainSettings;
using d1test::Rig;

// Copies a set's integers into a vector, in the order the set yields them, so that EXPECT_EQ can
// compare it with Range or with another set.
std::vector<int> Ints(const QZ_Set& set) { return {set.v().Ints().begin(), set.v().Ints().end()}; }
// Both ends are included, so Range(0, 4) is {0, 1, 2, 3, 4}; if hi is below lo the vector stays
// empty.
std::vector<int> Range(int lo, int hi) {
    std::vector<int> r;
    for (int i = lo; i <= hi; ++i) r.push_back(i);
    return r;
}

// Derivation is matched regardless of case but not of the tab separator: the lower-case id passes
// and the one with a space fails. Residuals and Jacobian return 0 and leave the caller's buffer as
// it was, also for a null buffer with a count of 0.
TEST(Distribution1DType, IdentityAndDerivation) {
    EXPECT_STREQ(QZ_DISTRIBUTION1D::QZ_ContainerId(), "Model DISTRIBUTION1D\tV12");
    QZ_DISTRIBUTION1D* d = DISTRIBUTION1DFactory();
    ASSERT_NE(d, nullptr);
    // The factory hands over a single reference, so the one Release at the end frees the object.
    EXPECT_EQ(d->RefCount(), 1);
    EXPECT_EQ(d->QZ_DefaultDESCRIPTION(), QZ_DISTRIBUTION1D::QZ_ContainerId());
    EXPECT_TRUE(d->ContainerDerivesFrom("model distribution1d\tv12"));
    EXPECT_FALSE(d->ContainerDerivesFrom("Model DISTRIBUTION1D V12"));
    EXPECT_FALSE(d->ContainerDerivesFrom(QZ_DOMAIN::QZ_ContainerId()));
    double buffer[2] = {1.5, 2.5};
    EXPECT_EQ(d->Residuals(buffer, 0, 2), 0);
    EXPECT_EQ(d->Jacobian(buffer, 0, 2), 0);
    EXPECT_EQ(d->Residuals(nullptr, 0, 0), 0);
    EXPECT_EQ(buffer[0], 1.5);
    EXPECT_EQ(buffer[1], 2.5);
    EXPECT_NE(DISTRIBUTION1DPropertyInfo(), nullptr);
    d->Release();
}

// Registration order is fixed. Only INPUTSIGNAL and OUTPUTSIGNAL are unexported and have a
// non-zero direction, and only DDX and D2DX2 carry a unit expression.
TEST(Distribution1DType, RegistersFifteenPropertiesInDeclarationOrder) {
    struct Expected {
        const char* name;
        const char* description;  // null: none
        const char* unit;
        int direction;
        bool exported;
    };
    const Expected expected[] = {
        {"XDOMAIN", nullptr, "", 0, true},
        {"QZ_VALUE_SET1", nullptr, "", 0, true},
        {"VALUE", "Variable value at a node point", "", 0, true},
        {"USERNOTES", nullptr, "", 0, true},
        {"INPUTSIGNAL", nullptr, "", 4, false},
        {"OUTPUTSIGNAL", nullptr, "", 8, false},
        {"HIGHESTORDERXDERIVATIVE", nullptr, "", 0, true},
        {"HIGHESTORDERXDERIVATIVEUSED", nullptr, "", 0, true},
        {"INTEGRALS", "Integrals to be calculated. Valid value: idx", "", 0, true},
        {"QZ_DDX_SET1", nullptr, "", 0, true},
        {"DDX", "1st-order partial deriv wrt x", "Value/XDomain.Length", 0, true},
        {"QZ_D2DX2_SET1", nullptr, "", 0, true},
        {"D2DX2", "2nd-order partial deriv wrt x", "Value/XDomain.Length/XDomain.Length", 0, true},
        {"QZ_IDX_SET1", nullptr, "", 0, true},
        {"IDX", "integral of distributed variable over X domain", "", 0, true},
    };
    QZ_DISTRIBUTION1D* d = DISTRIBUTION1DFactory();
    // This is an ASSERT so that the loop never calls Property past a shorter registration list.
    ASSERT_EQ(d->PropertyCount(), 15);
    for (int i = 0; i < 15; ++i) {
        const Expected& e = expected[i];
        QZ_Containable* p = d->Property(i);
        EXPECT_STREQ(p->Name(), e.name);
        EXPECT_EQ(p->HasDescription(), e.description != nullptr) << e.name;
        if (e.description) {
            EXPECT_STREQ(p->Description(), e.description);
        }
        EXPECT_STREQ(p->UnitExpression(), e.unit) << e.name;
        EXPECT_EQ(p->Direction(), e.direction) << e.name;
        EXPECT_EQ(p->IsToBeExported(), e.exported) << e.name;
        EXPECT_FALSE(p->IsFinal()) << e.name;
        EXPECT_EQ(p->RegisteredOn(), d) << e.name;
    }
    // Property returns the member itself, so slot 0 is XDOMAIN's address and slot 14 is IDX's.
    EXPECT_EQ(d->Property(0), &d->XDOMAIN);
    EXPECT_EQ(d->Property(14), &d->IDX);
    d->Release();
}

// The flag decides where the 15 registrations go: false registers nothing anywhere, and true
// registers them on the owner rather than on the object. The owner pointer is stored either way.
TEST(Distribution1DType, ConstructFlagAndOwner) {
    QZ_GENERICMODEL* owner = GENERICMODELFactory();
    const int before = owner->PropertyCount();
    {
        QZ_DISTRIBUTION1D quiet(false, owner);
        EXPECT_EQ(quiet.PropertyCount(), 0);
        EXPECT_EQ(owner->PropertyCount(), before);
        EXPECT_EQ(quiet.m_owner, owner);
    }
    QZ_DISTRIBUTION1D member(true, owner);
    EXPECT_EQ(member.PropertyCount(), 0);
    EXPECT_EQ(owner->PropertyCount(), before + 15);
    // Index 2 past the owner's earlier properties is VALUE, matching its place in the type's own
    // registration order.
    EXPECT_STREQ(owner->Property(before + 2)->Name(), "VALUE");
    owner->Release();
}

// Run fills the group base and local counts first, so the bookkeeping fields compared below are
// not just their initial values. Pass 0 tests copy assignment and pass 1 tests move assignment.
TEST(Distribution1DType, AssignmentCopiesMembersAndBookkeeping) {
    Rig rig(DomainSettings{}, DistSettings{});
    rig.Run();
    QZ_DISTRIBUTION1D& src = *rig.dist;
    for (int move = 0; move < 2; ++move) {
        QZ_DISTRIBUTION1D copy(false, nullptr);
        // The checks that follow still read src, so on the move pass they require src's members to
        // keep the values they had.
        if (move) copy = std::move(src);
        else copy = src;
        EXPECT_EQ(copy.m_firstGroup, src.m_firstGroup);
        EXPECT_EQ(copy.m_localEqnCount, src.m_localEqnCount);
        EXPECT_EQ(copy.m_localJacCount, src.m_localJacCount);
        EXPECT_EQ(copy.m_owner, src.m_owner);
        EXPECT_EQ(copy.XDOMAIN.ExternalLink(), rig.domain);
        qztest::ExpectOwnCurrentArray(copy.VALUE, src.VALUE);
        EXPECT_EQ(Ints(copy.QZ_DDX_SET1), Ints(src.QZ_DDX_SET1));
        EXPECT_EQ(copy.HIGHESTORDERXDERIVATIVEUSED.v(), src.HIGHESTORDERXDERIVATIVEUSED.v());
        EXPECT_EQ(copy.PropertyCount(), 0);  // registrations stay with each object
    }
    EXPECT_EQ(src.XDOMAIN.ExternalLink(), rig.domain);  // moving copies the link
}

// ---------------------------------------------------------------------------
// The assignment pass.

TEST(Distribution1DAssignments, FreshDistributionOverTheDefaultDomain) {
    // HOD 1 leaves the D2DX2 set empty, and INTEGRALS "None" leaves the IDX set empty. VALUE and
    // DDX span nodes 0 to 8.
    Rig rig(DomainSettings{}, DistSettings{});  // BFD1, 8 node intervals, HOD 1
    QZ_DISTRIBUTION1D& d = *rig.dist;
    EXPECT_EQ(d.HIGHESTORDERXDERIVATIVE.v(), 1);
    EXPECT_EQ(d.HIGHESTORDERXDERIVATIVEUSED.v(), 1);
    EXPECT_EQ(d.INTEGRALS.v().ToText(), "{\"None\"}");
    EXPECT_EQ(Ints(d.QZ_VALUE_SET1), Range(0, 8));
    EXPECT_EQ(Ints(d.QZ_DDX_SET1), Range(0, 8));
    EXPECT_TRUE(Ints(d.QZ_D2DX2_SET1).empty());
    EXPECT_TRUE(Ints(d.QZ_IDX_SET1).empty());
    // Every value carries b, a and its statement number; the base got a - 1.
    EXPECT_EQ(qzhost::GetBasePassLog().lastA, 2);
    EXPECT_EQ(qzhost::GetBasePassLog().lastB, 7);
    // Statements are numbered 1 to 7: the four index sets, then the two orders, then INTEGRALS.
    const std::pair<const QZ_VarParamProp*, int> tagged[] = {
        {&d.QZ_VALUE_SET1, 1}, {&d.QZ_DDX_SET1, 2}, {&d.QZ_D2DX2_SET1, 3}, {&d.QZ_IDX_SET1, 4},
        {&d.HIGHESTORDERXDERIVATIVE, 5}, {&d.HIGHESTORDERXDERIVATIVEUSED, 6}, {&d.INTEGRALS, 7}};
    for (const auto& [p, statement] : tagged) {
        EXPECT_EQ(p->AssignedValue().Statement(), statement) << p->Name();
        EXPECT_EQ(p->AssignedValue().TagA(), 3) << p->Name();
        EXPECT_EQ(p->AssignedValue().TagB(), 7) << p->Name();
    }
}

// Index sets by U and "idx", and what the equation passes emit with them.
TEST(Distribution1DAssignments, IndexSetsFollowTheOrdersAndIntegrals) {
    // The cases show several rules. A used order above the domain's 2 acts like 2, and at or below
    // 0 DDX keeps only node 0. Matching "idx" ignores case while "idy" is ignored. The order
    // strings list rule@node in equation order.
    struct Case {
        const char* name;
        int used;
        const char* integrals;  // null: the type's own ("None")
        std::vector<int> ddx, d2dx2, idx;
        const char* order;
    };
    // BFD1 over sections {2, 2} with HOD 2: INTERIOR is {1, 3}.
    const std::vector<Case> cases = {
        {"U=0", 0, nullptr, {0}, {}, {}, ""},
        {"U=-1", -1, nullptr, {0}, {}, {}, ""},
        {"U=0 with idx", 0, "idx", {0}, {}, Range(0, 4), "1@0 6@1 6@2 6@3 6@4"},
        {"U=1", 1, nullptr, Range(0, 4), {}, {}, "2@0 3@1 3@2 3@3 3@4"},
        {"U=2", 2, nullptr, Range(0, 4), {1, 3}, {}, "2@0 3@1 3@2 3@3 3@4 4@1 4@3 5@2"},
        {"U=3", 3, nullptr, Range(0, 4), {1, 3}, {}, "2@0 3@1 3@2 3@3 3@4 4@1 4@3 5@2"},
        {"another name than idx", 1, "idy", Range(0, 4), {}, {}, "2@0 3@1 3@2 3@3 3@4"},
        {"IDX in upper case", 1, "IDX", Range(0, 4), {}, Range(0, 4),
         "1@0 2@0 3@1 3@2 3@3 3@4 6@1 6@2 6@3 6@4"},
    };
    // Length 2 at spacing 0.5 gives nodes 0 to 4, which the VALUE check confirms. Each case builds
    // a fresh rig, so no state carries over between cases.
    for (const Case& c : cases) {
        DomainSettings ds;
        ds.sections = 2;
        ds.length = 2;
        ds.spacing = 0.5;
        ds.hod = 2;
        DistSettings dd;
        dd.used = c.used;
        // A null name leaves the optional empty, so the type's own "None" applies.
        if (c.integrals) dd.integrals = c.integrals;
        Rig rig(ds, dd);
        QZ_DISTRIBUTION1D& d = *rig.dist;
        EXPECT_EQ(Ints(d.QZ_VALUE_SET1), Range(0, 4)) << c.name;
        EXPECT_EQ(Ints(d.QZ_DDX_SET1), c.ddx) << c.name;
        EXPECT_EQ(Ints(d.QZ_D2DX2_SET1), c.d2dx2) << c.name;
        EXPECT_EQ(Ints(d.QZ_IDX_SET1), c.idx) << c.name;
        // The user's value is kept even when it is negative or exceeds the domain order.
        EXPECT_EQ(d.HIGHESTORDERXDERIVATIVEUSED.v(), c.used) << c.name;  // the user's value stays
        EXPECT_EQ(d.HIGHESTORDERXDERIVATIVE.v(), 2) << c.name;
        // The equations are run only after the sets are checked, because the passes read those
        // sets.
        rig.Run();
        EXPECT_EQ(d1test::OrderText(rig.system), c.order) << c.name;
    }
}

// A domain of one node: ENDNODE 0 gives [0 .. 0] = {0} for IDX without "idx".
TEST(Distribution1DAssignments, SingleNodeDomainKeepsNodeZero) {
    Rig rig(DomainSettings{}, DistSettings{});
    // The constructor already derived the index sets from ENDNODE 8, so changing ENDNODE alone
    // would leave them stale.
    rig.domain->ENDNODE.SetUserValue(QZ_Value(0, 0u));
    // The assignment pass is rerun with the constructor's tags, so the sets are derived again from
    // ENDNODE 0.
    qzhost::RunAssignmentsToRest(*rig.dist, 3, 7, 10);
    EXPECT_EQ(Ints(rig.dist->QZ_IDX_SET1), std::vector<int>{0});
    EXPECT_EQ(Ints(rig.dist->QZ_VALUE_SET1), std::vector<int>{0});
}

// An unknown method name, which the host refuses from the user but a type's
// assignment may give the domain, yields only the start equation; the
// structure pass reports it.
TEST(Distribution1DAssignments, UnknownMethodLeavesOnlyTheStartEquation) {
    // The empty name is among the unknown ones. INTEGRALS "idx" is set so that the start equation,
    // the only remaining output, still appears.
    for (const char* method : {"BFD3", "", "OCFE"}) {
        DomainSettings ds;
        ds.method = method;
        DistSettings dd;
        dd.integrals = "idx";
        Rig rig(ds, dd);
        const qzhost::EquationPassResult r = rig.Run();
        // A structure result of 1 goes with the single recorded equation, 1@0.
        EXPECT_EQ(r.structure, 1) << method;
        EXPECT_EQ(d1test::OrderText(rig.system), "1@0") << method;
    }
}

}  // namespace
