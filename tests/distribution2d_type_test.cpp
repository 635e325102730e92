// The two-dimensional distribution as a type: identity, registration,
// lifecycle, the binding of its arrays to their index sets, and its
// assignment pass (index sets, derivative orders, INTEGRALS), driven through
// the host over real domains.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "distribution1d/distribution1d.h"
#include "generic/generic_model.h"
#include "tests/distribution_type_support.h"
#include "tests/distribution2d_test_support.h"

namespace {

using d2test::DistSettings;
using d2test::Rig;
using domaintest::DomainSettings;

// Copies the integers of a set's current value into a vector, in the order the value yields them,
// so sets can be compared with Range results and literal lists.
std::vector<int> Ints(const QZ_Set& set) { return {set.v().Ints().begin(), set.v().Ints().end()}; }

using qztest::kCollocation;
using qztest::kThreeNodes;
using qztest::kTwoSections;
using qztest::Range;
using qztest::Registered;

TEST(Distribution2DType, IdentityAndDerivation) {
    EXPECT_STREQ(QZ_DISTRIBUTION2D::QZ_ContainerId(), "Model DISTRIBUTION2D\tV12");
    QZ_DISTRIBUTION2D* d = DISTRIBUTION2DFactory();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->RefCount(), 1);
    EXPECT_EQ(d->QZ_DefaultDESCRIPTION(), QZ_DISTRIBUTION2D::QZ_ContainerId());
    // The match ignores case, since the lower-case spelling is accepted, but the tab between name
    // and version must be there: the same words with a space are refused.
    EXPECT_TRUE(d->ContainerDerivesFrom("model distribution2d\tv12"));
    EXPECT_FALSE(d->ContainerDerivesFrom("Model DISTRIBUTION2D V12"));
    EXPECT_FALSE(d->ContainerDerivesFrom(QZ_DOMAIN::QZ_ContainerId()));
    // Neither the domain type nor the one-dimensional distribution counts as a base of this type,
    // and a null id gives false.
    EXPECT_FALSE(d->ContainerDerivesFrom(QZ_DISTRIBUTION1D::QZ_ContainerId()));
    EXPECT_FALSE(d->ContainerDerivesFrom(nullptr));
    // Both calls with 0 and 2 return 0 and must leave the buffer untouched, which the two checks
    // after them confirm.
    double buffer[2] = {1.5, 2.5};
    EXPECT_EQ(d->Residuals(buffer, 0, 2), 0);
    EXPECT_EQ(d->Jacobian(buffer, 0, 2), 0);
    EXPECT_EQ(buffer[0], 1.5);
    EXPECT_EQ(buffer[1], 2.5);
    EXPECT_NE(DISTRIBUTION2DPropertyInfo(), nullptr);
    // The host's references and placeholders of the type name it by its id.
    EXPECT_EQ(QZ_External<QZ_DISTRIBUTION2D>().ExternalTypeName(), QZ_DISTRIBUTION2D::QZ_ContainerId());
    QZ_Virtual<QZ_DISTRIBUTION2D> placeholder;
    EXPECT_EQ(placeholder.VirtualBaseType(), QZ_DISTRIBUTION2D::QZ_ContainerId());
    // A default virtual object comes back holding no reference, unlike the factory's object, which
    // starts at 1. The AddRef gives the following Release a reference to drop. The object already
    // carries all 33 registered properties.
    QZ_Type* made = placeholder.NewDefaultVirtual();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->RefCount(), 0);
    EXPECT_EQ(static_cast<QZ_DISTRIBUTION2D*>(made)->PropertyCount(), 33);
    made->AddRef();
    made->Release();
    d->Release();
}

// Each entry gives a property's name, its optional description, a text that only the derivative
// arrays fill, and a number that only INPUTSIGNAL (4) and OUTPUTSIGNAL (8) set. Entries are listed
// in registration order from index 0; D2DY2 has one set entry where every other array has two.
const Registered kRegistration[] = {
    {"XDOMAIN", nullptr, "", 0},
    {"YDOMAIN", nullptr, "", 0},
    {"QZ_VALUE_SET1", nullptr, "", 0},
    {"QZ_VALUE_SET2", nullptr, "", 0},
    {"VALUE", "Variable value at a node point", "", 0},
    {"USERNOTES", nullptr, "", 0},
    {"INPUTSIGNAL", nullptr, "", 4},
    {"OUTPUTSIGNAL", nullptr, "", 8},
    {"HIGHESTORDERXDERIVATIVE", nullptr, "", 0},
    {"HIGHESTORDERYDERIVATIVE", nullptr, "", 0},
    {"HIGHESTORDERXDERIVATIVEUSED", nullptr, "", 0},
    {"HIGHESTORDERYDERIVATIVEUSED", nullptr, "", 0},
    {"INTEGRALS", "Integrals to be calculated. Valid values: idx, idy, idxdy", "", 0},
    {"QZ_DDX_SET1", nullptr, "", 0},
    {"QZ_DDX_SET2", nullptr, "", 0},
    {"DDX", "1st-order partial deriv wrt x", "Value/XDomain.Length", 0},
    {"QZ_DDY_SET1", nullptr, "", 0},
    {"QZ_DDY_SET2", nullptr, "", 0},
    {"DDY", "1st-order partial deriv wrt y", "Value/YDomain.Length", 0},
    {"QZ_D2DX2_SET1", nullptr, "", 0},
    {"QZ_D2DX2_SET2", nullptr, "", 0},
    {"D2DX2", "2nd-order partial deriv wrt x", "Value/XDomain.Length/XDomain.Length", 0},
    {"QZ_D2DY2_SET1", nullptr, "", 0},
    {"D2DY2", "2nd-order partial deriv wrt y", "Value/YDomain.Length/YDomain.Length", 0},
    {"QZ_IDX_SET1", nullptr, "", 0},
    {"QZ_IDX_SET2", nullptr, "", 0},
    {"IDX", "integral of distributed variable wrt x", "", 0},
    {"QZ_IDY_SET1", nullptr, "", 0},
    {"QZ_IDY_SET2", nullptr, "", 0},
    {"IDY", "integral of distributed variable wrt y", "", 0},
    {"QZ_IDXDY_SET1", nullptr, "", 0},
    {"QZ_IDXDY_SET2", nullptr, "", 0},
    {"IDXDY", "integral of distributed variable wrt x and y", "", 0},
};
// Ties the table's length to the 33 properties the placeholder object reports.
static_assert(std::size(kRegistration) == 33);


TEST(Distribution2DType, RegistersThirtyThreePropertiesInDeclarationOrder) {
    QZ_DISTRIBUTION2D* d = DISTRIBUTION2DFactory();
    qztest::ExpectRegistration(*d, 0, kRegistration);
    // Each array is the member of its name; D2DY2 has no second set.
    EXPECT_EQ(d->Property(0), &d->XDOMAIN);
    EXPECT_EQ(d->Property(4), &d->VALUE);
    // Counting three slots per array from DDX at 13–15, D2DY2's single set lands at 22 and the
    // array at 23. IDX, IDY and IDXDY then fill 24–32.
    EXPECT_EQ(d->Property(22), &d->QZ_D2DY2_SET1);
    EXPECT_EQ(d->Property(23), &d->D2DY2);
    EXPECT_EQ(d->Property(32), &d->IDXDY);
    // No property of that name exists; the array's y set is bound directly to the y domain's
    // INTERIOR instead.
    EXPECT_EQ(d->FindProperty("QZ_D2DY2_SET2"), nullptr);
    d->Release();
}

TEST(Distribution2DType, ConstructFlagAndOwner) {
    qztest::ExpectConstructFlagAndOwner<QZ_DISTRIBUTION2D>(kRegistration);
}

// ---------------------------------------------------------------------------
// The assignment pass.

struct IndexSets {
    // Holds the first set of each array, plus D2DX2's second set. The other arrays' second sets
    // are instead checked against the full y range.
    std::vector<int> ddx, ddy, d2dx2, d2dx2y, d2dy2, idx, idy, idxdy;  // first (x) sets; d2dx2y: D2DX2's y set
};

// One table row: the two domain layouts, the user's distribution settings, the expected sets, the
// used orders and the INTEGRALS text the pass must leave.
struct Case {
    const char* name;
    DomainSettings xs, ys;
    DistSettings dd;
    IndexSets want;
    int ux, uy;             // the used orders after the pass
    const char* integrals;  // INTEGRALS after the pass
};

TEST(Distribution2DAssignments, IndexSetsFollowLayoutsOrdersAndIntegrals) {
    const std::vector<int> none;
    // In "axes swapped", x ends at node 3 and y at 4 with interior {1, 3}. X used order 1 leaves
    // D2DX2 no x nodes, while y order 2 gives D2DY2 every x node 0..3. "idxdy" and "IDXDY" also
    // fill IDX's set but not IDY's; the name is matched without case. "idz" stays in INTEGRALS yet
    // fills no integral set.
    const std::vector<Case> cases = {
        // Default orders: the x domain's HOD 2, the y domain's HOD 1. With
        // UY 1, D2DY2 keeps x node 0 ({0} x IY); D2DX2's y set is {0} + IY + EY.
        {"default orders", kTwoSections, kThreeNodes, {},
         {Range(0, 4), Range(0, 4), {1, 3}, {0, 1, 2, 3}, {0}, none, none, none}, 2, 1, "{\"None\"}"},
        {"axes swapped", kThreeNodes, kTwoSections, {},
         {Range(0, 3), Range(0, 3), none, {0, 1, 3, 4}, {0, 1, 2, 3}, none, none, none}, 1, 2, "{\"None\"}"},
        // Used orders 0: DDX and DDY keep x node 0 over every y node.
        {"used orders 0, idxdy", kCollocation, kCollocation, {{}, {}, 0, 0, {"idxdy"}},
         {{0}, {0}, none, {0, 1, 2, 4, 5, 6}, {0}, Range(0, 6), none, Range(0, 6)}, 0, 0, "{\"idxdy\"}"},
        {"used orders -1", kTwoSections, kThreeNodes, {{}, {}, -1, -1, {}},
         {{0}, {0}, none, {0, 1, 2, 3}, {0}, none, none, none}, -1, -1, "{\"None\"}"},
        {"used orders 3, idy", kTwoSections, kCollocation, {{}, {}, 3, 3, {"idy"}},
         {Range(0, 4), Range(0, 4), {1, 3}, {0, 1, 2, 4, 5, 6}, {0, 1, 3, 4}, none, Range(0, 4), none}, 3, 3,
         "{\"idy\"}"},
        {"idx", kTwoSections, kThreeNodes, {{}, {}, {}, {}, {"idx"}},
         {Range(0, 4), Range(0, 4), {1, 3}, {0, 1, 2, 3}, {0}, Range(0, 4), none, none}, 2, 1, "{\"idx\"}"},
        // The declared orders steer the used ones.
        {"declared 1 and 2, idx and idy", kTwoSections, kCollocation, {1, 2, {}, {}, {"idx", "idy"}},
         {Range(0, 4), Range(0, 4), none, {0, 1, 2, 4, 5, 6}, {0, 1, 3, 4}, Range(0, 4), Range(0, 4), none}, 1, 2,
         "{\"idx\", \"idy\"}"},
        {"IDXDY in upper case", kTwoSections, kThreeNodes, {{}, {}, {}, {}, {"IDXDY"}},
         {Range(0, 4), Range(0, 4), {1, 3}, {0, 1, 2, 3}, {0}, Range(0, 4), none, Range(0, 4)}, 2, 1,
         "{\"IDXDY\"}"},
        {"another name", kTwoSections, kThreeNodes, {{}, {}, {}, {}, {"idz"}},
         {Range(0, 4), Range(0, 4), {1, 3}, {0, 1, 2, 3}, {0}, none, none, none}, 2, 1, "{\"idz\"}"},
    };
    // A fresh Rig per case, so no domain or distribution state carries between rows.
    for (const Case& c : cases) {
        Rig rig(c.xs, c.ys, c.dd);
        QZ_DISTRIBUTION2D& d = *rig.dist;
        // Each case must settle without error before its sets are read.
        EXPECT_EQ(rig.status, 0) << c.name;
        EXPECT_TRUE(rig.settled) << c.name;
        const int ex = rig.x->ENDNODE.v(), ey = rig.y->ENDNODE.v();
        // VALUE's x set spans every x node whatever the orders or integrals.
        EXPECT_EQ(Ints(d.QZ_VALUE_SET1), Range(0, ex)) << c.name;
        EXPECT_EQ(Ints(d.QZ_DDX_SET1), c.want.ddx) << c.name;
        EXPECT_EQ(Ints(d.QZ_DDY_SET1), c.want.ddy) << c.name;
        EXPECT_EQ(Ints(d.QZ_D2DX2_SET1), c.want.d2dx2) << c.name;
        EXPECT_EQ(Ints(d.QZ_D2DX2_SET2), c.want.d2dx2y) << c.name;
        EXPECT_EQ(Ints(d.QZ_D2DY2_SET1), c.want.d2dy2) << c.name;
        EXPECT_EQ(Ints(d.QZ_IDX_SET1), c.want.idx) << c.name;
        EXPECT_EQ(Ints(d.QZ_IDY_SET1), c.want.idy) << c.name;
        EXPECT_EQ(Ints(d.QZ_IDXDY_SET1), c.want.idxdy) << c.name;
        // Every second set but D2DX2's, and D2DY2's missing one, spans all y nodes regardless of
        // orders or INTEGRALS.
        for (const QZ_INTEGERSET* ySet : {&d.QZ_VALUE_SET2, &d.QZ_DDX_SET2, &d.QZ_DDY_SET2, &d.QZ_IDX_SET2,
                                          &d.QZ_IDY_SET2, &d.QZ_IDXDY_SET2})
            EXPECT_EQ(Ints(*ySet), Range(0, ey)) << c.name << " " << ySet->Name();
        EXPECT_EQ(d.HIGHESTORDERXDERIVATIVEUSED.v(), c.ux) << c.name;
        EXPECT_EQ(d.HIGHESTORDERYDERIVATIVEUSED.v(), c.uy) << c.name;
        // INTEGRALS is assigned "None" on every pass; a user's value wins.
        EXPECT_EQ(d.INTEGRALS.v().ToText(), c.integrals) << c.name;
    }
}

// Every value carries b, a and its statement number; the base got a - 1;
// the derivative orders come from the domains.
TEST(Distribution2DAssignments, ValuesCarryTheirStatementNumbers) {
    Rig rig(kTwoSections, kThreeNodes);
    QZ_DISTRIBUTION2D& d = *rig.dist;
    EXPECT_EQ(d.HIGHESTORDERXDERIVATIVE.v(), 2);
    EXPECT_EQ(d.HIGHESTORDERYDERIVATIVE.v(), 1);
    // The rig drove the distribution's pass with a = 3 and b = 7, so the base pass saw 2 and 7.
    EXPECT_EQ(qzhost::GetBasePassLog().lastA, 2);
    EXPECT_EQ(qzhost::GetBasePassLog().lastB, 7);
    // The twenty assigned properties in assignment order. The k-th carries statement k + 1, so
    // reordering either the pass's assignments or this list fails the test.
    const QZ_VarParamProp* targets[] = {
        &d.QZ_VALUE_SET1, &d.QZ_VALUE_SET2, &d.QZ_DDX_SET1, &d.QZ_DDX_SET2, &d.QZ_DDY_SET1,
        &d.QZ_DDY_SET2, &d.QZ_D2DX2_SET1, &d.QZ_D2DX2_SET2, &d.QZ_D2DY2_SET1, &d.QZ_IDX_SET1,
        &d.QZ_IDX_SET2, &d.QZ_IDY_SET1, &d.QZ_IDY_SET2, &d.QZ_IDXDY_SET1, &d.QZ_IDXDY_SET2,
        &d.HIGHESTORDERXDERIVATIVE, &d.HIGHESTORDERYDERIVATIVE, &d.HIGHESTORDERXDERIVATIVEUSED,
        &d.HIGHESTORDERYDERIVATIVEUSED, &d.INTEGRALS};
    for (int k = 0; k < 20; ++k) {
        const QZ_Value& v = targets[k]->AssignedValue();
        EXPECT_EQ(v.Statement(), k + 1) << targets[k]->Name();
        EXPECT_EQ(v.TagA(), 3) << targets[k]->Name();
        EXPECT_EQ(v.TagB(), 7) << targets[k]->Name();
    }
}

// One pass over a fresh distribution: its second sweep sizes the sets from
// the orders that its first assigned.
TEST(Distribution2DAssignments, SecondSweepSeesTheOrdersJustAssigned) {
    QZ_DOMAIN* x = domaintest::MakeDomain(kTwoSections, "X");
    QZ_DOMAIN* y = domaintest::MakeDomain(kCollocation, "Y");
    QZ_DISTRIBUTION2D* d = DISTRIBUTION2DFactory();
    ASSERT_TRUE(d->XDOMAIN.Link(x));
    ASSERT_TRUE(d->YDOMAIN.Link(y));
    qzhost::MakeDefaults(*d);
    // SetDims must bind the arrays before the single direct ExecuteAssignments call. No Settle
    // runs here, so the orders are unset going in.
    d->SetDims();
    EXPECT_EQ(d->ExecuteAssignments(3, 7), 0);
    // These match the table's rows for the same two layouts. That shows the set sizes were
    // computed from orders assigned earlier in the same call.
    EXPECT_EQ(Ints(d->QZ_DDX_SET1), Range(0, 4));
    EXPECT_EQ(Ints(d->QZ_D2DX2_SET1), (std::vector<int>{1, 3}));
    EXPECT_EQ(Ints(d->QZ_D2DY2_SET1), (std::vector<int>{0, 1, 3, 4}));
    d->Release();
    y->Release();
    x->Release();
}

// A domain of one node: [0 : 0] is {0} whatever the flags.
TEST(Distribution2DAssignments, SingleNodeDomainsKeepNodeZero) {
    Rig rig(kTwoSections, kThreeNodes);
    // Shrinks both domains to one node after settling. The distribution's pass is then rerun so it
    // rereads the end nodes.
    rig.x->ENDNODE.SetUserValue(QZ_Value(0, 0u));
    rig.y->ENDNODE.SetUserValue(QZ_Value(0, 0u));
    qzhost::RunAssignmentsToRest(*rig.dist, 3, 7, 10);
    const QZ_DISTRIBUTION2D& d = *rig.dist;
    // The list includes sets that the integrals and orders would otherwise narrow or empty; each
    // still collapses to {0}.
    for (const QZ_INTEGERSET* s : {&d.QZ_VALUE_SET1, &d.QZ_VALUE_SET2, &d.QZ_IDX_SET1, &d.QZ_IDY_SET1,
                                   &d.QZ_IDXDY_SET1, &d.QZ_D2DY2_SET1})
        EXPECT_EQ(Ints(*s), std::vector<int>{0}) << s->Name();
}

// ---------------------------------------------------------------------------
// SetDims and links.

TEST(Distribution2DSetDims, ArraysAreBoundToTheirSetsAndD2DY2ToTheLiveInterior) {
    Rig rig(kTwoSections, kThreeNodes);
    QZ_DISTRIBUTION2D& d = *rig.dist;
    // Pairs each array with the sets it must be bound to. D2DY2's second set is the y domain's
    // INTERIOR object itself, so it follows that set's changes.
    const std::pair<const QZ_Matrix*, std::pair<const QZ_Set*, const QZ_Set*>> bound[] = {
        {&*d.VALUE, {&d.QZ_VALUE_SET1, &d.QZ_VALUE_SET2}}, {&d.DDX, {&d.QZ_DDX_SET1, &d.QZ_DDX_SET2}},
        {&d.DDY, {&d.QZ_DDY_SET1, &d.QZ_DDY_SET2}},       {&d.D2DX2, {&d.QZ_D2DX2_SET1, &d.QZ_D2DX2_SET2}},
        {&d.D2DY2, {&d.QZ_D2DY2_SET1, &rig.y->INTERIOR}}, {&d.IDX, {&d.QZ_IDX_SET1, &d.QZ_IDX_SET2}},
        {&d.IDY, {&d.QZ_IDY_SET1, &d.QZ_IDY_SET2}},       {&d.IDXDY, {&d.QZ_IDXDY_SET1, &d.QZ_IDXDY_SET2}},
    };
    for (const auto& [array, sets] : bound) {
        EXPECT_EQ(array->DeclaredSetCount(), 2);
        EXPECT_EQ(array->DeclaredSet(0), sets.first);
        EXPECT_EQ(array->DeclaredSet(1), sets.second);
    }
    // The three-node y domain has interior {1, 2}.
    EXPECT_EQ(Ints(*d.D2DY2.DeclaredSet(1)), (std::vector<int>{1, 2}));

    // A new layout of the y domain: D2DY2's y set is the new interior, and
    // the next assignment pass sizes D2DX2's y set from it.
    domaintest::UserInt(rig.y->NUMSECTIONS, 2);
    domaintest::UserInt(rig.y->HIGHESTORDERDERIVATIVE, 2);
    qzhost::RunAssignmentsToRest(*rig.y, 3, 7, 10);
    const std::vector<int> interior = Ints(rig.y->INTERIOR);
    ASSERT_NE(interior, (std::vector<int>{1, 2}));
    EXPECT_EQ(Ints(*d.D2DY2.DeclaredSet(1)), interior);
    // D2DX2's y set is a member of the distribution, recomputed only by its own pass. Without this
    // run it would keep the old layout.
    qzhost::RunAssignmentsToRest(d, 3, 7, 10);
    // Expected y set: node 0, the new interior, then the end node.
    std::vector<int> withEnds = interior;
    withEnds.insert(withEnds.begin(), 0);
    withEnds.push_back(rig.y->ENDNODE.v());
    EXPECT_EQ(Ints(d.QZ_D2DX2_SET2), withEnds);
}

// Without a linked domain (or VALUE's current object) nothing is read
// through the missing link: SetDims binds what it can reach and the
// assignment pass reports the failure, after the base pass, leaving the sets
// and the orders unassigned.
TEST(Distribution2DSetDims, UnlinkedReferencesFailInsteadOfBeingRead) {
    struct Case {
        const char* name;
        bool x, y, value;
        long status;
    };
    // A missing domain fails the pass. A missing current VALUE does not: the pass still returns 0
    // and assigns.
    const Case cases[] = {
        {"no x domain", false, true, true, qz::kUnlinkedReference},
        {"no y domain", true, false, true, qz::kUnlinkedReference},
        {"no domain", false, false, true, qz::kUnlinkedReference},
        {"no current VALUE", true, true, false, 0},
    };
    QZ_DOMAIN* x = domaintest::MakeDomain(kTwoSections, "X");
    QZ_DOMAIN* y = domaintest::MakeDomain(kThreeNodes, "Y");
    for (const Case& c : cases) {
        QZ_DISTRIBUTION2D* d = DISTRIBUTION2DFactory();
        if (c.x) {
            ASSERT_TRUE(d->XDOMAIN.Link(x));
        }
        if (c.y) {
            ASSERT_TRUE(d->YDOMAIN.Link(y));
        }
        if (c.value) qzhost::MakeDefaults(*d);
        d->SetDims();
        EXPECT_EQ(d->DDX.DeclaredSetCount(), 2) << c.name;
        // DDX's sets are its own members and bind either way. D2DY2 needs the y domain's INTERIOR,
        // so it gets no sets without that domain.
        EXPECT_EQ(d->D2DY2.DeclaredSetCount(), c.y ? 2 : 0) << c.name;
        if (c.value) {
            EXPECT_EQ((*d->VALUE).DeclaredSetCount(), 2) << c.name;
        }
        // The base pass runs exactly once per call, even when the distribution then reports a
        // failure.
        const int calls = qzhost::GetBasePassLog().assignmentCalls;
        EXPECT_EQ(d->ExecuteAssignments(3, 7), c.status) << c.name;
        EXPECT_EQ(qzhost::GetBasePassLog().assignmentCalls, calls + 1) << c.name;
        // Sets and orders gain values only on a zero status.
        const bool assigned = c.status == 0;
        EXPECT_EQ(d->QZ_VALUE_SET1.HasValue(), assigned) << c.name;
        EXPECT_EQ(d->HIGHESTORDERXDERIVATIVE.HasValue(), assigned) << c.name;
        if (!c.value) {
            // Once the host makes the current object, SetDims binds it too.
            qzhost::MakeDefaults(*d);
            d->SetDims();
            EXPECT_EQ((*d->VALUE).DeclaredSetCount(), 2) << c.name;
        }
        d->Release();
    }
    y->Release();
    x->Release();
}

// ---------------------------------------------------------------------------
// Assignment operators.

TEST(Distribution2DType, AssignmentCopiesMembersAndBookkeeping) {
    // INTEGRALS "idy" gives IDY's x set a value so its copy can be checked; Run drives the
    // remaining passes.
    Rig rig(kTwoSections, kCollocation, {{}, {}, {}, {}, {"idy"}});
    rig.Run();
    QZ_DISTRIBUTION2D& src = *rig.dist;
    // Distinct values show that bookkeeping fields travel with the copy.
    src.m_firstGroup = 11;
    src.m_localEqnCount = 12;
    src.m_localJacCount = 13;
    const std::vector<int> d2dy2 = Ints(src.QZ_D2DY2_SET1);
    for (int move = 0; move < 2; ++move) {
        QZ_DISTRIBUTION2D copy(false, nullptr);
        // The first round copies and the second moves; both must give the same members, and the
        // source is read again after the move.
        if (move) copy = std::move(src);
        else copy = src;
        EXPECT_EQ(copy.m_firstGroup, 11);
        EXPECT_EQ(copy.m_localEqnCount, 12);
        EXPECT_EQ(copy.m_localJacCount, 13);
        EXPECT_EQ(copy.m_owner, src.m_owner);
        EXPECT_EQ(copy.XDOMAIN.ExternalLink(), rig.x);
        EXPECT_EQ(copy.YDOMAIN.ExternalLink(), rig.y);
        qztest::ExpectOwnCurrentArray(copy.VALUE, src.VALUE);
        EXPECT_EQ(Ints(copy.QZ_D2DY2_SET1), d2dy2);
        EXPECT_EQ(Ints(copy.QZ_IDY_SET1), Range(0, 4));
        EXPECT_EQ(copy.HIGHESTORDERYDERIVATIVEUSED.v(), 2);
        EXPECT_EQ(copy.INTEGRALS.v().ToText(), "{\"idy\"}");
        // The copy has no registered properties even though its members hold values.
        EXPECT_EQ(copy.PropertyCount(), 0);  // registrations stay with each object
        // The copy's values are its own.
        copy.QZ_D2DY2_SET1.Assign(QZ_Value(QZ_IntSetValue(7, 9), 0u));
        copy.HIGHESTORDERYDERIVATIVEUSED.Assign(QZ_Value(5, 0u));
        EXPECT_EQ(Ints(src.QZ_D2DY2_SET1), d2dy2) << "move " << move;
        EXPECT_EQ(src.HIGHESTORDERYDERIVATIVEUSED.v(), 2) << "move " << move;
    }
    // Moving copies the links and the source keeps its values.
    EXPECT_EQ(src.XDOMAIN.ExternalLink(), rig.x);
    EXPECT_EQ(src.YDOMAIN.ExternalLink(), rig.y);
    EXPECT_EQ(Ints(src.QZ_IDY_SET1), Range(0, 4));
}

}  // namespace
