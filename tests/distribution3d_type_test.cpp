// The three-dimensional distribution as a type: identity, layout,
// registration, lifecycle, the binding of its arrays to their index sets, and
// its assignment pass (index sets, derivative orders, INTEGRALS), driven
// through the host over real domains.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "distribution2d/distribution2d.h"
#include "generic/generic_model.h"
#include "tests/distribution_type_support.h"
#include "tests/distribution3d_test_support.h"

namespace {

using d3test::DistSettings;
using d3test::Rig;
using domaintest::DomainSettings;

using Ints = std::vector<int>;
Ints Of(const QZ_Set& set) { return {set.v().Ints().begin(), set.v().Ints().end()}; }

using qztest::kCollocation;
using qztest::kThreeNodes;
using qztest::kTwoSections;
using qztest::Range;
using qztest::Registered;

TEST(Distribution3DType, IdentityAndDerivation) {
    EXPECT_STREQ(QZ_DISTRIBUTION3D::QZ_ContainerId(), "Model DISTRIBUTION3D\tV12");
    QZ_DISTRIBUTION3D* d = DISTRIBUTION3DFactory();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->RefCount(), 1);
    EXPECT_EQ(d->m_owner, nullptr);
    EXPECT_EQ(d->QZ_DefaultDESCRIPTION(), QZ_DISTRIBUTION3D::QZ_ContainerId());
    EXPECT_TRUE(d->ContainerDerivesFrom("model distribution3d\tv12"));
    for (const char* other : {"Model DISTRIBUTION2D\tV12", "Model DOMAIN\tV12", "Model DISTRIBUTION3D",
                              "Model DISTRIBUTION3D V12", static_cast<const char*>(nullptr)})
        EXPECT_FALSE(d->ContainerDerivesFrom(other)) << (other ? other : "null");
    double buffer[2] = {1.5, 2.5};
    EXPECT_EQ(d->Residuals(buffer, 0, 2), 0);
    EXPECT_EQ(d->Jacobian(buffer, 0, 2), 0);
    EXPECT_EQ(d->Residuals(nullptr, 3, 9), 0);
    EXPECT_EQ(d->Jacobian(nullptr, 3, 9), 0);
    EXPECT_EQ(buffer[0], 1.5);
    EXPECT_EQ(buffer[1], 2.5);
    EXPECT_NE(DISTRIBUTION3DPropertyInfo(), nullptr);
    EXPECT_EQ(DISTRIBUTION3DPropertyInfo(), DISTRIBUTION3DPropertyInfo());
    EXPECT_NE(DISTRIBUTION3DPropertyInfo(), DISTRIBUTION2DPropertyInfo());
    // The host's references and placeholders of the type name it by its id.
    EXPECT_EQ(QZ_External<QZ_DISTRIBUTION3D>().ExternalTypeName(), QZ_DISTRIBUTION3D::QZ_ContainerId());
    QZ_Virtual<QZ_DISTRIBUTION3D> placeholder;
    EXPECT_EQ(placeholder.VirtualBaseType(), QZ_DISTRIBUTION3D::QZ_ContainerId());
    QZ_Type* made = placeholder.NewDefaultVirtual();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->RefCount(), 0);
    EXPECT_EQ(static_cast<QZ_DISTRIBUTION3D*>(made)->PropertyCount(), 67);
    made->AddRef();
    made->Release();
    d->Release();
}

// The members lie in layout order: each array before its own index sets.
TEST(Distribution3DType, MembersLieInLayoutOrder) {
    QZ_DISTRIBUTION3D d(false, nullptr);
    const QZ_Containable* layout[] = {
        &d.XDOMAIN, &d.YDOMAIN, &d.ZDOMAIN, &d.VALUE, &d.QZ_VALUE_SET1, &d.QZ_VALUE_SET2, &d.QZ_VALUE_SET3,
        &d.USERNOTES, &d.INPUTSIGNAL, &d.OUTPUTSIGNAL, &d.HIGHESTORDERXDERIVATIVE, &d.HIGHESTORDERYDERIVATIVE,
        &d.HIGHESTORDERZDERIVATIVE, &d.HIGHESTORDERXDERIVATIVEUSED, &d.HIGHESTORDERYDERIVATIVEUSED,
        &d.HIGHESTORDERZDERIVATIVEUSED, &d.INTEGRALS,
        &d.DDX, &d.QZ_DDX_SET1, &d.QZ_DDX_SET2, &d.QZ_DDX_SET3,
        &d.DDY, &d.QZ_DDY_SET1, &d.QZ_DDY_SET2, &d.QZ_DDY_SET3,
        &d.DDZ, &d.QZ_DDZ_SET1, &d.QZ_DDZ_SET2, &d.QZ_DDZ_SET3,
        &d.D2DX2, &d.QZ_D2DX2_SET1, &d.QZ_D2DX2_SET2, &d.QZ_D2DX2_SET3,
        &d.D2DY2, &d.QZ_D2DY2_SET1, &d.QZ_D2DY2_SET3,
        &d.D2DZ2, &d.QZ_D2DZ2_SET1, &d.QZ_D2DZ2_SET2,
        &d.IDX, &d.QZ_IDX_SET1, &d.QZ_IDX_SET2, &d.QZ_IDX_SET3,
        &d.IDY, &d.QZ_IDY_SET1, &d.QZ_IDY_SET2, &d.QZ_IDY_SET3,
        &d.IDZ, &d.QZ_IDZ_SET1, &d.QZ_IDZ_SET2, &d.QZ_IDZ_SET3,
        &d.IDXDY, &d.QZ_IDXDY_SET1, &d.QZ_IDXDY_SET2, &d.QZ_IDXDY_SET3,
        &d.IDXDZ, &d.QZ_IDXDZ_SET1, &d.QZ_IDXDZ_SET2, &d.QZ_IDXDZ_SET3,
        &d.IDYDZ, &d.QZ_IDYDZ_SET1, &d.QZ_IDYDZ_SET2, &d.QZ_IDYDZ_SET3,
        &d.IDXDYDZ, &d.QZ_IDXDYDZ_SET1, &d.QZ_IDXDYDZ_SET2, &d.QZ_IDXDYDZ_SET3,
    };
    ASSERT_EQ(std::size(layout), 67u);
    for (std::size_t i = 1; i < std::size(layout); ++i)
        EXPECT_LT(static_cast<const void*>(layout[i - 1]), static_cast<const void*>(layout[i])) << "member " << i;
    EXPECT_LT(static_cast<const void*>(layout[66]), static_cast<const void*>(&d.m_firstGroup));
    EXPECT_EQ(d.m_firstGroup, 0);
    EXPECT_EQ(d.m_localEqnCount, 0);
    EXPECT_EQ(d.m_localJacCount, 0);
}

// The 67 properties in registration order: each array's sets right before it.
const Registered kRegistration[] = {
    {"XDOMAIN", nullptr, "", 0},
    {"YDOMAIN", nullptr, "", 0},
    {"ZDOMAIN", nullptr, "", 0},
    {"QZ_VALUE_SET1", nullptr, "", 0},
    {"QZ_VALUE_SET2", nullptr, "", 0},
    {"QZ_VALUE_SET3", nullptr, "", 0},
    {"VALUE", "Variable value at a node point", "", 0},
    {"USERNOTES", nullptr, "", 0},
    {"INPUTSIGNAL", nullptr, "", 4},
    {"OUTPUTSIGNAL", nullptr, "", 8},
    {"HIGHESTORDERXDERIVATIVE", nullptr, "", 0},
    {"HIGHESTORDERYDERIVATIVE", nullptr, "", 0},
    {"HIGHESTORDERZDERIVATIVE", nullptr, "", 0},
    {"HIGHESTORDERXDERIVATIVEUSED", nullptr, "", 0},
    {"HIGHESTORDERYDERIVATIVEUSED", nullptr, "", 0},
    {"HIGHESTORDERZDERIVATIVEUSED", nullptr, "", 0},
    {"INTEGRALS", "Integrals to be calculated. Valid values: idx, idy, idz, idxdy, idxdz, idydz, idxdydz", "", 0},
    {"QZ_DDX_SET1", nullptr, "", 0},
    {"QZ_DDX_SET2", nullptr, "", 0},
    {"QZ_DDX_SET3", nullptr, "", 0},
    {"DDX", "1st-order partial deriv wrt x", "Value/XDomain.Length", 0},
    {"QZ_DDY_SET1", nullptr, "", 0},
    {"QZ_DDY_SET2", nullptr, "", 0},
    {"QZ_DDY_SET3", nullptr, "", 0},
    {"DDY", "1st-order partial deriv wrt y", "Value/YDomain.Length", 0},
    {"QZ_DDZ_SET1", nullptr, "", 0},
    {"QZ_DDZ_SET2", nullptr, "", 0},
    {"QZ_DDZ_SET3", nullptr, "", 0},
    {"DDZ", "1st-order partial deriv wrt z", "Value/ZDomain.Length", 0},
    {"QZ_D2DX2_SET1", nullptr, "", 0},
    {"QZ_D2DX2_SET2", nullptr, "", 0},
    {"QZ_D2DX2_SET3", nullptr, "", 0},
    {"D2DX2", "2nd-order partial deriv wrt x", "Value/XDomain.Length/XDomain.Length", 0},
    {"QZ_D2DY2_SET1", nullptr, "", 0},
    {"QZ_D2DY2_SET3", nullptr, "", 0},
    {"D2DY2", "2nd-order partial deriv wrt y", "Value/YDomain.Length/YDomain.Length", 0},
    {"QZ_D2DZ2_SET1", nullptr, "", 0},
    {"QZ_D2DZ2_SET2", nullptr, "", 0},
    {"D2DZ2", "2nd-order partial deriv wrt z", "Value/ZDomain.Length/ZDomain.Length", 0},
    {"QZ_IDX_SET1", nullptr, "", 0},
    {"QZ_IDX_SET2", nullptr, "", 0},
    {"QZ_IDX_SET3", nullptr, "", 0},
    {"IDX", "integral of distributed variable wrt x", "", 0},
    {"QZ_IDY_SET1", nullptr, "", 0},
    {"QZ_IDY_SET2", nullptr, "", 0},
    {"QZ_IDY_SET3", nullptr, "", 0},
    {"IDY", "integral of distributed variable wrt y", "", 0},
    {"QZ_IDZ_SET1", nullptr, "", 0},
    {"QZ_IDZ_SET2", nullptr, "", 0},
    {"QZ_IDZ_SET3", nullptr, "", 0},
    {"IDZ", "integral of distributed variable wrt z", "", 0},
    {"QZ_IDXDY_SET1", nullptr, "", 0},
    {"QZ_IDXDY_SET2", nullptr, "", 0},
    {"QZ_IDXDY_SET3", nullptr, "", 0},
    {"IDXDY", "integral of distributed variable wrt x and y", "", 0},
    {"QZ_IDXDZ_SET1", nullptr, "", 0},
    {"QZ_IDXDZ_SET2", nullptr, "", 0},
    {"QZ_IDXDZ_SET3", nullptr, "", 0},
    {"IDXDZ", "integral of distributed variable wrt x and z", "", 0},
    {"QZ_IDYDZ_SET1", nullptr, "", 0},
    {"QZ_IDYDZ_SET2", nullptr, "", 0},
    {"QZ_IDYDZ_SET3", nullptr, "", 0},
    {"IDYDZ", "integral of distributed variable wrt y and z", "", 0},
    {"QZ_IDXDYDZ_SET1", nullptr, "", 0},
    {"QZ_IDXDYDZ_SET2", nullptr, "", 0},
    {"QZ_IDXDYDZ_SET3", nullptr, "", 0},
    {"IDXDYDZ", "integral of distributed variable wrt x, y and z", "", 0},
};
static_assert(std::size(kRegistration) == 67);


TEST(Distribution3DType, RegistersSixtySevenPropertiesSetsBeforeTheirArray) {
    QZ_DISTRIBUTION3D* d = DISTRIBUTION3DFactory();
    qztest::ExpectRegistration(*d, 0, kRegistration);
    // Each entry is the member of its name; D2DY2 has no second set and
    // D2DZ2 no third.
    const std::pair<int, const QZ_Containable*> members[] = {
        {0, &d->XDOMAIN},  {2, &d->ZDOMAIN},        {6, &d->VALUE},         {34, &d->QZ_D2DY2_SET3},
        {35, &d->D2DY2},   {37, &d->QZ_D2DZ2_SET2}, {38, &d->D2DZ2},        {66, &d->IDXDYDZ},
        {8, &d->INPUTSIGNAL}, {9, &d->OUTPUTSIGNAL},
    };
    for (const auto& [at, member] : members) EXPECT_EQ(d->Property(at), member) << at;
    EXPECT_EQ(d->FindProperty("QZ_D2DY2_SET2"), nullptr);
    EXPECT_EQ(d->FindProperty("QZ_D2DZ2_SET3"), nullptr);
    d->Release();
}

TEST(Distribution3DType, ConstructFlagAndOwner) {
    qztest::ExpectConstructFlagAndOwner<QZ_DISTRIBUTION3D>(kRegistration);
}

// ---------------------------------------------------------------------------
// The assignment pass.

// The sets of the second-derivative arrays that are not full ranges.
struct SecondDerivativeSets {
    Ints d2dx2x, d2dx2y, d2dx2z;  // QZ_D2DX2_SET1 .. SET3
    Ints d2dy2x, d2dy2z;          // QZ_D2DY2_SET1, SET3
    Ints d2dz2x, d2dz2y;          // QZ_D2DZ2_SET1, SET2
};

struct OrderCase {
    const char* name;
    DomainSettings xs, ys, zs;
    DistSettings dd;
    int ux, uy, uz;       // the used orders after the pass
    Ints ddx, ddy, ddz;   // the first (x) sets of the first derivatives
    SecondDerivativeSets second;
};

// The x set of every array is scaled by the flag of the array's own axis;
// the y and z sets of the first derivatives stay full.
TEST(Distribution3DAssignments, DerivativeSetsFollowLayoutsAndOrders) {
    const Ints none;
    // x {1, 3} E 4; y {1, 2} E 3; z {1, 2, 4, 5} E 6 (default orders 2, 1, 2).
    const Ints x4 = Range(0, 4), x4Ends = {0, 1, 3, 4}, y3Ends = {0, 1, 2, 3}, z6Ends = {0, 1, 2, 4, 5, 6};
    const std::vector<OrderCase> cases = {
        // With UY 1, D2DY2 keeps its x node 0 over every y interior node.
        {"default orders", kTwoSections, kThreeNodes, kCollocation, {}, 2, 1, 2, x4, x4, x4,
         {{1, 3}, y3Ends, z6Ends, {0}, z6Ends, x4Ends, y3Ends}},
        // Rotated: D2DZ2 keeps x node 0 (UZ 1).
        {"axes rotated", kCollocation, kTwoSections, kThreeNodes, {}, 2, 2, 1, Range(0, 6), Range(0, 6), Range(0, 6),
         {{1, 2, 4, 5}, x4Ends, y3Ends, {0, 1, 2, 4, 5, 6}, y3Ends, {0}, x4Ends}},
        // Used orders 0: every first derivative keeps its x node 0.
        {"used orders 0", kTwoSections, kThreeNodes, kCollocation, {{}, {}, {}, 0, 0, 0, {}}, 0, 0, 0, {0}, {0}, {0},
         {none, y3Ends, z6Ends, {0}, z6Ends, {0}, y3Ends}},
        {"used orders -1", kTwoSections, kThreeNodes, kCollocation, {{}, {}, {}, -1, -1, -1, {}}, -1, -1, -1, {0},
         {0}, {0}, {none, y3Ends, z6Ends, {0}, z6Ends, {0}, y3Ends}},
        // Each axis its own flag, each scaling E_x.
        {"used 0, 3, 1", kTwoSections, kThreeNodes, kCollocation, {{}, {}, {}, 0, 3, 1, {}}, 0, 3, 1, {0}, x4, x4,
         {none, y3Ends, z6Ends, x4Ends, z6Ends, {0}, y3Ends}},
        // The declared orders steer the used ones.
        {"declared 1, 2, 0", kTwoSections, kThreeNodes, kCollocation, {1, 2, 0, {}, {}, {}, {}}, 1, 2, 0, x4, x4,
         {0}, {none, y3Ends, z6Ends, x4Ends, z6Ends, {0}, y3Ends}},
        {"declared 2, used 1 on x", kTwoSections, kThreeNodes, kCollocation, {2, 2, 2, 1, {}, {}, {}}, 1, 2, 2, x4,
         x4, x4, {none, y3Ends, z6Ends, x4Ends, z6Ends, x4Ends, y3Ends}},
    };
    for (const OrderCase& c : cases) {
        Rig rig(c.xs, c.ys, c.zs, c.dd);
        QZ_DISTRIBUTION3D& d = *rig.dist;
        EXPECT_EQ(rig.status, 0) << c.name;
        EXPECT_TRUE(rig.settled) << c.name;
        const int ex = rig.x->ENDNODE.v(), ey = rig.y->ENDNODE.v(), ez = rig.z->ENDNODE.v();
        EXPECT_EQ(d.HIGHESTORDERXDERIVATIVEUSED.v(), c.ux) << c.name;
        EXPECT_EQ(d.HIGHESTORDERYDERIVATIVEUSED.v(), c.uy) << c.name;
        EXPECT_EQ(d.HIGHESTORDERZDERIVATIVEUSED.v(), c.uz) << c.name;
        EXPECT_EQ(Of(d.QZ_VALUE_SET1), Range(0, ex)) << c.name;
        EXPECT_EQ(Of(d.QZ_DDX_SET1), c.ddx) << c.name;
        EXPECT_EQ(Of(d.QZ_DDY_SET1), c.ddy) << c.name;
        EXPECT_EQ(Of(d.QZ_DDZ_SET1), c.ddz) << c.name;
        for (const QZ_INTEGERSET* s : {&d.QZ_VALUE_SET2, &d.QZ_DDX_SET2, &d.QZ_DDY_SET2, &d.QZ_DDZ_SET2})
            EXPECT_EQ(Of(*s), Range(0, ey)) << c.name << " " << s->Name();
        for (const QZ_INTEGERSET* s : {&d.QZ_VALUE_SET3, &d.QZ_DDX_SET3, &d.QZ_DDY_SET3, &d.QZ_DDZ_SET3})
            EXPECT_EQ(Of(*s), Range(0, ez)) << c.name << " " << s->Name();
        const SecondDerivativeSets& w = c.second;
        EXPECT_EQ(Of(d.QZ_D2DX2_SET1), w.d2dx2x) << c.name;
        EXPECT_EQ(Of(d.QZ_D2DX2_SET2), w.d2dx2y) << c.name;
        EXPECT_EQ(Of(d.QZ_D2DX2_SET3), w.d2dx2z) << c.name;
        EXPECT_EQ(Of(d.QZ_D2DY2_SET1), w.d2dy2x) << c.name;
        EXPECT_EQ(Of(d.QZ_D2DY2_SET3), w.d2dy2z) << c.name;
        EXPECT_EQ(Of(d.QZ_D2DZ2_SET1), w.d2dz2x) << c.name;
        EXPECT_EQ(Of(d.QZ_D2DZ2_SET2), w.d2dz2y) << c.name;
    }
}

// Which integral arrays get their x set [0 : E_x] (the rest are empty) for
// the names in INTEGRALS. The arrays in order: IDX, IDY, IDZ, IDXDY, IDXDZ,
// IDYDZ, IDXDYDZ.
struct IntegralCase {
    std::vector<std::string> names;  // none: the type's own ("None")
    const char* requested;           // one letter per array: '+' requested
    const char* after;               // INTEGRALS after the pass (the host sorts it)
};

TEST(Distribution3DAssignments, IntegralSetsFollowTheNamesRequested) {
    const IntegralCase cases[] = {
        {{}, "-------", "{\"None\"}"},
        {{"idx"}, "+------", "{\"idx\"}"},
        {{"idy"}, "-+-----", "{\"idy\"}"},
        {{"idz"}, "--+----", "{\"idz\"}"},
        // A double or triple integral widens the single ones its chain needs.
        {{"idxdy"}, "+--+---", "{\"idxdy\"}"},
        {{"idxdz"}, "+---+--", "{\"idxdz\"}"},
        {{"idydz"}, "-+---+-", "{\"idydz\"}"},
        {{"idxdydz"}, "+--+--+", "{\"idxdydz\"}"},
        {{"idy", "idxdz"}, "++--+--", "{\"idxdz\", \"idy\"}"},
        {{"IDZ", "IdYdZ"}, "-++--+-", "{\"IdYdZ\", \"IDZ\"}"},
        {{"idx", "idy", "idz", "idxdy", "idxdz", "idydz", "idxdydz"}, "+++++++",
         "{\"idx\", \"idxdy\", \"idxdydz\", \"idxdz\", \"idy\", \"idydz\", \"idz\"}"},
        {{"idw", "None"}, "-------", "{\"idw\", \"None\"}"},
    };
    for (const IntegralCase& c : cases) {
        Rig rig(kCollocation, kTwoSections, kThreeNodes, {{}, {}, {}, {}, {}, {}, c.names});
        const QZ_DISTRIBUTION3D& d = *rig.dist;
        const std::string name = c.after;
        EXPECT_EQ(rig.status, 0) << name;
        const QZ_INTEGERSET* sets[7][3] = {
            {&d.QZ_IDX_SET1, &d.QZ_IDX_SET2, &d.QZ_IDX_SET3},
            {&d.QZ_IDY_SET1, &d.QZ_IDY_SET2, &d.QZ_IDY_SET3},
            {&d.QZ_IDZ_SET1, &d.QZ_IDZ_SET2, &d.QZ_IDZ_SET3},
            {&d.QZ_IDXDY_SET1, &d.QZ_IDXDY_SET2, &d.QZ_IDXDY_SET3},
            {&d.QZ_IDXDZ_SET1, &d.QZ_IDXDZ_SET2, &d.QZ_IDXDZ_SET3},
            {&d.QZ_IDYDZ_SET1, &d.QZ_IDYDZ_SET2, &d.QZ_IDYDZ_SET3},
            {&d.QZ_IDXDYDZ_SET1, &d.QZ_IDXDYDZ_SET2, &d.QZ_IDXDYDZ_SET3},
        };
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(Of(*sets[k][0]), c.requested[k] == '+' ? Range(0, 6) : Ints{}) << name << " " << sets[k][0]->Name();
            EXPECT_EQ(Of(*sets[k][1]), Range(0, 4)) << name << " " << sets[k][1]->Name();
            EXPECT_EQ(Of(*sets[k][2]), Range(0, 3)) << name << " " << sets[k][2]->Name();
        }
        // A user's INTEGRALS wins over the pass's "None".
        EXPECT_EQ(d.INTEGRALS.v().ToText(), c.after) << name;
    }
}

// Every value carries b, a and its statement number; the base got a - 1;
// the declared orders come from the three domains.
TEST(Distribution3DAssignments, ValuesCarryTheirStatementNumbers) {
    Rig rig(kTwoSections, kThreeNodes, kCollocation);
    QZ_DISTRIBUTION3D& d = *rig.dist;
    EXPECT_EQ(d.HIGHESTORDERXDERIVATIVE.v(), 2);
    EXPECT_EQ(d.HIGHESTORDERYDERIVATIVE.v(), 1);
    EXPECT_EQ(d.HIGHESTORDERZDERIVATIVE.v(), 2);
    EXPECT_EQ(qzhost::GetBasePassLog().lastA, 2);
    EXPECT_EQ(qzhost::GetBasePassLog().lastB, 7);
    const QZ_VarParamProp* targets[] = {
        &d.QZ_VALUE_SET1, &d.QZ_VALUE_SET2, &d.QZ_VALUE_SET3, &d.QZ_DDX_SET1, &d.QZ_DDX_SET2, &d.QZ_DDX_SET3,
        &d.QZ_DDY_SET1, &d.QZ_DDY_SET2, &d.QZ_DDY_SET3, &d.QZ_DDZ_SET1, &d.QZ_DDZ_SET2, &d.QZ_DDZ_SET3,
        &d.QZ_D2DX2_SET1, &d.QZ_D2DX2_SET2, &d.QZ_D2DX2_SET3, &d.QZ_D2DY2_SET1, &d.QZ_D2DY2_SET3,
        &d.QZ_D2DZ2_SET1, &d.QZ_D2DZ2_SET2, &d.QZ_IDX_SET1, &d.QZ_IDX_SET2, &d.QZ_IDX_SET3, &d.QZ_IDY_SET1,
        &d.QZ_IDY_SET2, &d.QZ_IDY_SET3, &d.QZ_IDZ_SET1, &d.QZ_IDZ_SET2, &d.QZ_IDZ_SET3, &d.QZ_IDXDY_SET1,
        &d.QZ_IDXDY_SET2, &d.QZ_IDXDY_SET3, &d.QZ_IDXDZ_SET1, &d.QZ_IDXDZ_SET2, &d.QZ_IDXDZ_SET3,
        &d.QZ_IDYDZ_SET1, &d.QZ_IDYDZ_SET2, &d.QZ_IDYDZ_SET3, &d.QZ_IDXDYDZ_SET1, &d.QZ_IDXDYDZ_SET2,
        &d.QZ_IDXDYDZ_SET3, &d.HIGHESTORDERXDERIVATIVE, &d.HIGHESTORDERYDERIVATIVE, &d.HIGHESTORDERZDERIVATIVE,
        &d.HIGHESTORDERXDERIVATIVEUSED, &d.HIGHESTORDERYDERIVATIVEUSED, &d.HIGHESTORDERZDERIVATIVEUSED,
        &d.INTEGRALS};
    static_assert(std::size(targets) == 47);
    for (int k = 0; k < 47; ++k) {
        const QZ_Value& v = targets[k]->AssignedValue();
        EXPECT_EQ(v.Statement(), k + 1) << targets[k]->Name();
        EXPECT_EQ(v.TagA(), 3) << targets[k]->Name();
        EXPECT_EQ(v.TagB(), 7) << targets[k]->Name();
    }
}

// INTEGRALS is given "None" again in every first sweep: a value that an
// earlier assignment left is replaced, and only a user's value stays.
TEST(Distribution3DAssignments, IntegralsAreReassignedNoneUnlessTheUserGaveThem) {
    Rig rig(kTwoSections, kThreeNodes, kCollocation, {{}, {}, {}, {}, {}, {}, {"idxdydz"}});
    QZ_DISTRIBUTION3D& d = *rig.dist;
    EXPECT_EQ(Of(d.QZ_IDXDYDZ_SET1), Range(0, 4));
    d.INTEGRALS.ClearUserValue();
    d.INTEGRALS.Assign(QZ_Value(QZ_StrSetValue("idx\""), 0u));
    EXPECT_EQ(d.INTEGRALS.v().ToText(), "{\"idx\"}");
    EXPECT_EQ(d.ExecuteAssignments(3, 7), 0);
    EXPECT_EQ(d.INTEGRALS.v().ToText(), "{\"None\"}");
    EXPECT_EQ(d.INTEGRALS.AssignedValue().Statement(), 47);
    // The first sweep sized the sets with "idx", the second with "None".
    EXPECT_EQ(Of(d.QZ_IDX_SET1), Ints{});
    EXPECT_EQ(Of(d.QZ_IDXDYDZ_SET1), Ints{});
}

// One pass over a fresh distribution: its second sweep sizes the sets from
// the orders that its first assigned.
TEST(Distribution3DAssignments, SecondSweepSeesTheOrdersJustAssigned) {
    QZ_DOMAIN* x = domaintest::MakeDomain(kTwoSections, "X");
    QZ_DOMAIN* y = domaintest::MakeDomain(kCollocation, "Y");
    QZ_DOMAIN* z = domaintest::MakeDomain(kCollocation, "Z");
    QZ_DISTRIBUTION3D* d = DISTRIBUTION3DFactory();
    ASSERT_TRUE(d->XDOMAIN.Link(x));
    ASSERT_TRUE(d->YDOMAIN.Link(y));
    ASSERT_TRUE(d->ZDOMAIN.Link(z));
    qzhost::MakeDefaults(*d);
    d->SetDims();
    EXPECT_EQ(d->ExecuteAssignments(3, 7), 0);
    EXPECT_EQ(Of(d->QZ_DDZ_SET1), Range(0, 4));
    EXPECT_EQ(Of(d->QZ_D2DX2_SET1), (Ints{1, 3}));
    EXPECT_EQ(Of(d->QZ_D2DY2_SET1), (Ints{0, 1, 3, 4}));
    EXPECT_EQ(Of(d->QZ_D2DZ2_SET1), (Ints{0, 1, 3, 4}));
    d->Release();
    z->Release();
    y->Release();
    x->Release();
}

// A domain of one node: [0 : 0] is {0} whatever the flags and factors.
TEST(Distribution3DAssignments, SingleNodeXDomainKeepsNodeZero) {
    Rig rig(kTwoSections, kThreeNodes, kCollocation, {{}, {}, {}, 0, 0, 0, {}});
    rig.x->ENDNODE.SetUserValue(QZ_Value(0, 0u));
    qzhost::RunAssignmentsToRest(*rig.dist, 3, 7, 10);
    const QZ_DISTRIBUTION3D& d = *rig.dist;
    for (const QZ_INTEGERSET* s :
         {&d.QZ_VALUE_SET1, &d.QZ_DDX_SET1, &d.QZ_DDY_SET1, &d.QZ_DDZ_SET1, &d.QZ_D2DY2_SET1, &d.QZ_D2DZ2_SET1,
          &d.QZ_IDX_SET1, &d.QZ_IDY_SET1, &d.QZ_IDZ_SET1, &d.QZ_IDXDY_SET1, &d.QZ_IDXDZ_SET1, &d.QZ_IDYDZ_SET1,
          &d.QZ_IDXDYDZ_SET1})
        EXPECT_EQ(Of(*s), Ints{0}) << s->Name();
    EXPECT_EQ(Of(d.QZ_D2DX2_SET1), Ints{});
}

// What the orders leave to no equation stays in the arrays, as intended:
// with first derivatives off, each first derivative keeps the plane x = 0
// over every y and z node; with second derivatives off along y (z), D2DY2
// (D2DZ2) keeps x = 0 over the y (z) interior. Counted over the sets that
// the host holds the arrays bound to.
TEST(Distribution3DAssignments, OrdersOffLeaveTheNodeZeroPlanes) {
    struct Case {
        const char* name;
        DistSettings dd;
        std::size_t ddx, ddy, ddz, d2dy2, d2dz2;  // declared elements
    };
    // x E 4 {1, 3}; y E 3 {1, 2}; z E 6 {1, 2, 4, 5}.
    const std::size_t yz = 4 * 7, yInteriorZ = 2 * 6, yzInterior = 4 * 4;
    const Case cases[] = {
        {"default orders (y 1)", {}, 5 * yz, 5 * yz, 5 * yz, yInteriorZ, 4 * yzInterior},
        {"all off", {{}, {}, {}, 0, 0, 0, {}}, yz, yz, yz, yInteriorZ, yzInterior},
        {"z first only", {{}, {}, {}, 2, 2, 1, {}}, 5 * yz, 5 * yz, 5 * yz, 4 * yInteriorZ, yzInterior},
    };
    const auto declared = [](const QZ_Matrix& m) {
        std::size_t n = 1;
        for (int k = 0; k < m.DeclaredSetCount(); ++k) n *= Of(*m.DeclaredSet(k)).size();
        return n;
    };
    for (const Case& c : cases) {
        Rig rig(kTwoSections, kThreeNodes, kCollocation, c.dd);
        const QZ_DISTRIBUTION3D& d = *rig.dist;
        EXPECT_EQ(declared(d.DDX), c.ddx) << c.name;
        EXPECT_EQ(declared(d.DDY), c.ddy) << c.name;
        EXPECT_EQ(declared(d.DDZ), c.ddz) << c.name;
        EXPECT_EQ(declared(d.D2DY2), c.d2dy2) << c.name;
        EXPECT_EQ(declared(d.D2DZ2), c.d2dz2) << c.name;
    }
}

// ---------------------------------------------------------------------------
// SetDims and links.

TEST(Distribution3DSetDims, ArraysAreBoundToTheirSetsAndToTheLiveInteriors) {
    Rig rig(kTwoSections, kThreeNodes, kCollocation);
    QZ_DISTRIBUTION3D& d = *rig.dist;
    struct Bound {
        const QZ_Matrix* array;
        const QZ_Set* sets[3];
    };
    const Bound bound[] = {
        {&*d.VALUE, {&d.QZ_VALUE_SET1, &d.QZ_VALUE_SET2, &d.QZ_VALUE_SET3}},
        {&d.DDX, {&d.QZ_DDX_SET1, &d.QZ_DDX_SET2, &d.QZ_DDX_SET3}},
        {&d.DDY, {&d.QZ_DDY_SET1, &d.QZ_DDY_SET2, &d.QZ_DDY_SET3}},
        {&d.DDZ, {&d.QZ_DDZ_SET1, &d.QZ_DDZ_SET2, &d.QZ_DDZ_SET3}},
        {&d.D2DX2, {&d.QZ_D2DX2_SET1, &d.QZ_D2DX2_SET2, &d.QZ_D2DX2_SET3}},
        {&d.D2DY2, {&d.QZ_D2DY2_SET1, &rig.y->INTERIOR, &d.QZ_D2DY2_SET3}},
        {&d.D2DZ2, {&d.QZ_D2DZ2_SET1, &d.QZ_D2DZ2_SET2, &rig.z->INTERIOR}},
        {&d.IDX, {&d.QZ_IDX_SET1, &d.QZ_IDX_SET2, &d.QZ_IDX_SET3}},
        {&d.IDY, {&d.QZ_IDY_SET1, &d.QZ_IDY_SET2, &d.QZ_IDY_SET3}},
        {&d.IDZ, {&d.QZ_IDZ_SET1, &d.QZ_IDZ_SET2, &d.QZ_IDZ_SET3}},
        {&d.IDXDY, {&d.QZ_IDXDY_SET1, &d.QZ_IDXDY_SET2, &d.QZ_IDXDY_SET3}},
        {&d.IDXDZ, {&d.QZ_IDXDZ_SET1, &d.QZ_IDXDZ_SET2, &d.QZ_IDXDZ_SET3}},
        {&d.IDYDZ, {&d.QZ_IDYDZ_SET1, &d.QZ_IDYDZ_SET2, &d.QZ_IDYDZ_SET3}},
        {&d.IDXDYDZ, {&d.QZ_IDXDYDZ_SET1, &d.QZ_IDXDYDZ_SET2, &d.QZ_IDXDYDZ_SET3}},
    };
    for (const Bound& b : bound) {
        ASSERT_EQ(b.array->DeclaredSetCount(), 3);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(b.array->DeclaredSet(k), b.sets[k]) << k;
    }
    EXPECT_EQ(Of(*d.D2DY2.DeclaredSet(1)), (Ints{1, 2}));
    EXPECT_EQ(Of(*d.D2DZ2.DeclaredSet(2)), (Ints{1, 2, 4, 5}));

    // New layouts of the y and z domains: D2DY2's y set and D2DZ2's z set
    // are the new interiors, and the next assignment pass sizes the y and z
    // sets of the other second derivatives from them.
    domaintest::UserInt(rig.y->NUMSECTIONS, 2);
    domaintest::UserInt(rig.y->HIGHESTORDERDERIVATIVE, 2);
    qzhost::RunAssignmentsToRest(*rig.y, 3, 7, 10);
    domaintest::UserInt(rig.z->HIGHESTORDERDERIVATIVE, 1);
    qzhost::RunAssignmentsToRest(*rig.z, 3, 7, 10);
    const Ints yInterior = Of(rig.y->INTERIOR), zInterior = Of(rig.z->INTERIOR);
    ASSERT_NE(yInterior, (Ints{1, 2}));
    ASSERT_EQ(zInterior, Range(1, 5));
    EXPECT_EQ(Of(*d.D2DY2.DeclaredSet(1)), yInterior);
    EXPECT_EQ(Of(*d.D2DZ2.DeclaredSet(2)), zInterior);
    qzhost::RunAssignmentsToRest(d, 3, 7, 10);
    const auto withEnds = [](Ints nodes, int end) {
        nodes.insert(nodes.begin(), 0);
        nodes.push_back(end);
        return nodes;
    };
    EXPECT_EQ(Of(d.QZ_D2DX2_SET2), withEnds(yInterior, rig.y->ENDNODE.v()));
    EXPECT_EQ(Of(d.QZ_D2DZ2_SET2), withEnds(yInterior, rig.y->ENDNODE.v()));
    EXPECT_EQ(Of(d.QZ_D2DX2_SET3), Range(0, 6));
    EXPECT_EQ(Of(d.QZ_D2DY2_SET3), Range(0, 6));
}

// Without a linked domain (or VALUE's current object) nothing is read
// through the missing link: SetDims binds what it can reach and the
// assignment pass reports the failure, after the base pass, leaving the sets
// and the orders unassigned.
TEST(Distribution3DSetDims, UnlinkedReferencesFailInsteadOfBeingRead) {
    struct Case {
        const char* name;
        bool x, y, z, value;
        long status;
    };
    const Case cases[] = {
        {"no x domain", false, true, true, true, qz::kUnlinkedReference},
        {"no y domain", true, false, true, true, qz::kUnlinkedReference},
        {"no z domain", true, true, false, true, qz::kUnlinkedReference},
        {"no domain", false, false, false, true, qz::kUnlinkedReference},
        {"no current VALUE", true, true, true, false, 0},
    };
    QZ_DOMAIN* x = domaintest::MakeDomain(kTwoSections, "X");
    QZ_DOMAIN* y = domaintest::MakeDomain(kThreeNodes, "Y");
    QZ_DOMAIN* z = domaintest::MakeDomain(kCollocation, "Z");
    for (const Case& c : cases) {
        QZ_DISTRIBUTION3D* d = DISTRIBUTION3DFactory();
        const std::pair<bool, std::pair<QZ_External<QZ_DOMAIN>*, QZ_DOMAIN*>> links[] = {
            {c.x, {&d->XDOMAIN, x}}, {c.y, {&d->YDOMAIN, y}}, {c.z, {&d->ZDOMAIN, z}}};
        for (const auto& [linked, link] : links)
            if (linked) {
                ASSERT_TRUE(link.first->Link(link.second)) << c.name;
            }
        if (c.value) qzhost::MakeDefaults(*d);
        d->SetDims();
        EXPECT_EQ(d->DDX.DeclaredSetCount(), 3) << c.name;
        EXPECT_EQ(d->IDXDYDZ.DeclaredSetCount(), 3) << c.name;
        EXPECT_EQ(d->D2DY2.DeclaredSetCount(), c.y ? 3 : 0) << c.name;
        EXPECT_EQ(d->D2DZ2.DeclaredSetCount(), c.z ? 3 : 0) << c.name;
        if (c.value) {
            EXPECT_EQ((*d->VALUE).DeclaredSetCount(), 3) << c.name;
        }
        const int calls = qzhost::GetBasePassLog().assignmentCalls;
        EXPECT_EQ(d->ExecuteAssignments(3, 7), c.status) << c.name;
        EXPECT_EQ(qzhost::GetBasePassLog().assignmentCalls, calls + 1) << c.name;
        const bool assigned = c.status == 0;
        EXPECT_EQ(d->QZ_VALUE_SET1.HasValue(), assigned) << c.name;
        EXPECT_EQ(d->HIGHESTORDERZDERIVATIVE.HasValue(), assigned) << c.name;
        EXPECT_EQ(d->INTEGRALS.HasValue(), assigned) << c.name;
        if (!c.value) {
            // Once the host makes the current object, SetDims binds it too.
            qzhost::MakeDefaults(*d);
            d->SetDims();
            EXPECT_EQ((*d->VALUE).DeclaredSetCount(), 3) << c.name;
        }
        d->Release();
    }
    z->Release();
    y->Release();
    x->Release();
}

// ---------------------------------------------------------------------------
// Assignment operators.

TEST(Distribution3DType, AssignmentCopiesMembersAndBookkeeping) {
    Rig rig(kTwoSections, kCollocation, kThreeNodes, {{}, {}, {}, {}, {}, {}, {"idydz"}});
    rig.Run();
    QZ_DISTRIBUTION3D& src = *rig.dist;
    src.m_firstGroup = 11;
    src.m_localEqnCount = 12;
    src.m_localJacCount = 13;
    const Ints d2dz2 = Of(src.QZ_D2DZ2_SET1);
    for (int move = 0; move < 2; ++move) {
        QZ_DISTRIBUTION3D copy(false, nullptr);
        if (move) copy = std::move(src);
        else copy = src;
        EXPECT_EQ(copy.m_firstGroup, 11);
        EXPECT_EQ(copy.m_localEqnCount, 12);
        EXPECT_EQ(copy.m_localJacCount, 13);
        EXPECT_EQ(copy.m_owner, src.m_owner);
        EXPECT_EQ(copy.XDOMAIN.ExternalLink(), rig.x);
        EXPECT_EQ(copy.YDOMAIN.ExternalLink(), rig.y);
        EXPECT_EQ(copy.ZDOMAIN.ExternalLink(), rig.z);
        qztest::ExpectOwnCurrentArray(copy.VALUE, src.VALUE);
        EXPECT_EQ(Of(copy.QZ_D2DZ2_SET1), d2dz2);
        EXPECT_EQ(Of(copy.QZ_IDYDZ_SET1), Range(0, 4));
        EXPECT_EQ(Of(copy.QZ_IDXDYDZ_SET3), Range(0, 3));
        EXPECT_EQ(copy.HIGHESTORDERZDERIVATIVEUSED.v(), 1);
        EXPECT_EQ(copy.INTEGRALS.v().ToText(), "{\"idydz\"}");
        EXPECT_EQ(copy.PropertyCount(), 0);  // registrations stay with each object
        // The copy's values are its own.
        copy.QZ_D2DZ2_SET1.Assign(QZ_Value(QZ_IntSetValue(7, 9), 0u));
        copy.HIGHESTORDERZDERIVATIVEUSED.Assign(QZ_Value(5, 0u));
        EXPECT_EQ(Of(src.QZ_D2DZ2_SET1), d2dz2) << "move " << move;
        EXPECT_EQ(src.HIGHESTORDERZDERIVATIVEUSED.v(), 1) << "move " << move;
    }
    // Moving copies the links and the source keeps its values.
    EXPECT_EQ(src.XDOMAIN.ExternalLink(), rig.x);
    EXPECT_EQ(src.ZDOMAIN.ExternalLink(), rig.z);
    EXPECT_EQ(Of(src.QZ_IDYDZ_SET1), Range(0, 4));
}

}  // namespace
