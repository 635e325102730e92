// The section record and the three domain types as generated types: what
// they register and where, their type ids and what they derive from, and
// passes that add no equation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/domain.h"
#include "domain/domain_variants.h"
#include "domain/section_record.h"
#include "host/qz_host.h"
#include "tests/domain_test_support.h"

namespace {

std::vector<std::string> Names(const QZ_Container& c) {
    std::vector<std::string> out;
    for (int i = 0; i < c.PropertyCount(); ++i) out.emplace_back(c.Property(i)->Name());
    return out;
}

const std::vector<std::string> kRecordProperties = {
    "USERNOTES", "COMPONENTLIST", "INPUTSIGNAL", "OUTPUTSIGNAL", "MINNODECOUNT", "LOCATION", "SPACINGPREFERENCE",
    "SPACINGUSED", "LENGTH", "NODECOUNT", "BASE", "NUMELEMENTS", "ELEMENTLENGTH", "INTERIOR"};

// Registration order: each generated index set right before its array.
const std::vector<std::string> kDomainProperties = {
    "QZ_SECTION_SET1", "SECTION", "LENGTH", "SPACINGPREFERENCE", "QZ_VALUE_SET1", "VALUE", "USERNOTES",
    "INPUTSIGNAL", "OUTPUTSIGNAL", "DISCRETIZATIONMETHOD", "NUMSECTIONS", "MINNODECOUNT", "NUMPOLYPOINTS",
    "QZ_POLYPOINT_SET1", "POLYPOINT", "HIGHESTORDERDERIVATIVE", "ELEMENTBOUNDARYCONDITION", "INTERIOR", "ENDNODE"};

TEST(SectionRecord, FactoryRecordRegistersItsFourteenPropertiesOnItself) {
    QZ_SECTIONDATAMODEL* r = SECTIONDATAMODELFactory();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->RefCount(), 1);
    EXPECT_EQ(Names(*r), kRecordProperties);
    for (int i = 0; i < r->PropertyCount(); ++i) EXPECT_EQ(r->Property(i)->RegisteredOn(), r);
    EXPECT_NE(dynamic_cast<QZ_ExternalBase*>(r->FindProperty("MINNODECOUNT")), nullptr);
    for (const char* placeholder : {"LOCATION", "SPACINGPREFERENCE", "SPACINGUSED"})
        EXPECT_NE(dynamic_cast<QZ_VirtualBase*>(r->FindProperty(placeholder)), nullptr) << placeholder;
    EXPECT_STREQ(r->FindProperty("LOCATION")->Description(), "Absolute location of LH boundary of this section");
    EXPECT_STREQ(r->FindProperty("SPACINGUSED")->Description(), "Actual spacing used between nodes in this section");
    EXPECT_FALSE(r->FindProperty("LENGTH")->HasDescription());
    EXPECT_EQ(r->ComponentList(), &r->COMPONENTLIST);
    r->Release();
}

TEST(SectionRecord, ElementOfTheSectionArrayIsACompleteRecord) {
    QZ_ARRAY_I<QZ_SECTIONDATAMODEL, QZ_SECTIONDATAMODEL>* sections = nullptr;
    QZ_DOMAIN* d = DOMAINFactory();
    ASSERT_TRUE(qzhost::MakeDefaults(*d));
    sections = &*d->SECTION;
    QZ_SECTIONDATAMODEL& r = (*sections)(3);
    EXPECT_EQ(&(*sections)(3), &r);
    EXPECT_EQ(Names(r), kRecordProperties);
    EXPECT_EQ(r.Property(0)->RegisteredOn(), &r);
    // The host gives a record it adds the default objects of its placeholders.
    EXPECT_NE(r.LOCATION.VirtualLink(), nullptr);
    EXPECT_NE(r.SPACINGPREFERENCE.VirtualLink(), nullptr);
    EXPECT_NE(r.SPACINGUSED.VirtualLink(), nullptr);
    EXPECT_EQ(r.MINNODECOUNT.ExternalLink(), nullptr);
    d->Release();
}

TEST(SectionRecord, OwnerReceivesTheRegistrationsAndConstructFalseNone) {
    QZ_GENERICMODEL owner;
    QZ_SECTIONDATAMODEL r(true, &owner);
    EXPECT_EQ(r.PropertyCount(), 0);
    EXPECT_EQ(Names(owner).size(), 4u + kRecordProperties.size());
    EXPECT_EQ(r.m_owner, &owner);
    EXPECT_EQ(r.QZ_GENERICMODEL::m_owner, &owner);

    QZ_SECTIONDATAMODEL quiet(false);
    EXPECT_EQ(quiet.PropertyCount(), 0);
    quiet.Construct();
    EXPECT_EQ(Names(quiet), kRecordProperties);
}

TEST(DomainTypes, EveryKindRegistersTheNineteenOnceInDeclarationOrder) {
    QZ_DOMAIN* kinds[] = {DOMAINFactory(), LENGTHDOMAINFactory(), ANGLEDOMAINFactory()};
    for (QZ_DOMAIN* d : kinds) {
        ASSERT_NE(d, nullptr);
        SCOPED_TRACE(d->QZ_DefaultDESCRIPTION());
        EXPECT_EQ(d->RefCount(), 1);
        EXPECT_EQ(Names(*d), kDomainProperties);
        for (const char* placeholder : {"SECTION", "LENGTH", "SPACINGPREFERENCE", "VALUE"})
            EXPECT_NE(dynamic_cast<QZ_VirtualBase*>(d->FindProperty(placeholder)), nullptr) << placeholder;
        EXPECT_FALSE(d->INPUTSIGNAL.IsToBeExported());
        EXPECT_FALSE(d->OUTPUTSIGNAL.IsToBeExported());
        EXPECT_EQ(d->INPUTSIGNAL.Direction(), QZ_DIR_INPUT);
        EXPECT_EQ(d->OUTPUTSIGNAL.Direction(), QZ_DIR_OUTPUT);
        EXPECT_STREQ(d->FindProperty("ENDNODE")->Description(),
                     "DO NOT EDIT - Index of the rightmost element in domain");
        EXPECT_STREQ(d->FindProperty("ELEMENTBOUNDARYCONDITION")->Description(),
                     "Direction of derivative used as boundary condition for OCFE models");
        d->Release();
    }
    QZ_LENGTHDOMAIN quiet(false);
    EXPECT_EQ(quiet.PropertyCount(), 0);
}

TEST(DomainTypes, TypeIdsAndDerivation) {
    QZ_DOMAIN plain;
    QZ_LENGTHDOMAIN length;
    QZ_ANGLEDOMAIN angle;
    QZ_SECTIONDATAMODEL record;
    EXPECT_STREQ(QZ_DOMAIN::QZ_ContainerId(), "Model DOMAIN\tV12");
    EXPECT_STREQ(QZ_LENGTHDOMAIN::QZ_ContainerId(), "Model LENGTHDOMAIN\tV12");
    EXPECT_STREQ(QZ_ANGLEDOMAIN::QZ_ContainerId(), "Model ANGLEDOMAIN\tV12");
    EXPECT_STREQ(QZ_SECTIONDATAMODEL::QZ_ContainerId(), "Model SECTIONDATAMODEL\tV12");
    EXPECT_EQ(angle.QZ_DefaultDESCRIPTION(), QZ_ANGLEDOMAIN::QZ_ContainerId());

    struct Case {
        QZ_Type* object;
        const char* id;
        bool derives;
    } cases[] = {
        {&plain, "Model DOMAIN\tV12", true},
        {&plain, "model domain\tv12", true},
        {&plain, "Model DOMAIN", false},
        {&plain, "Model LENGTHDOMAIN\tV12", false},
        {&plain, "Type\tHOST", false},
        {&length, "Model DOMAIN\tV12", true},
        {&length, "MODEL LENGTHDOMAIN\tV12", true},
        {&length, "Model ANGLEDOMAIN\tV12", false},
        {&angle, "Model DOMAIN\tV12", true},
        {&angle, "Model ANGLEDOMAIN\tV12", true},
        {&angle, "Model LENGTHDOMAIN\tV12", false},
        {&record, "model sectiondatamodel\tv12", true},
        {&record, "Model GENERICMODEL\tV12", true},
        {&record, "Model DOMAIN\tV12", false},
        {&record, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.object->ContainerDerivesFrom(c.id), c.derives)
            << c.object->QZ_DefaultDESCRIPTION() << " / " << (c.id ? c.id : "(null)");
}

TEST(DomainTypes, EquationPassesAddNothing) {
    QZ_EquationSystem system;
    QZ_DOMAIN plain;
    QZ_ANGLEDOMAIN angle;
    QZ_SECTIONDATAMODEL record;
    for (QZ_ModelType* m : std::initializer_list<QZ_ModelType*>{&plain, &angle, &record}) {
        const int before = QZ_ModelType::m_stLastGroup;
        qzhost::EquationPassResult r = qzhost::RunEquationPasses(*m, system);
        EXPECT_EQ(r.structure, 0);
        EXPECT_EQ(r.expression, 0);
        EXPECT_EQ(r.rowAdvance, 0);
        EXPECT_EQ(QZ_ModelType::m_stLastGroup, before);
        EXPECT_EQ(m->Residuals(nullptr, 0, 5), 0);
        EXPECT_EQ(m->Jacobian(nullptr, 0, 5), 0);
    }
    EXPECT_EQ(angle.m_localEqnCount, 0);
    EXPECT_EQ(angle.QZ_DOMAIN::m_localEqnCount, 0);

    qzhost::ForceBaseSetUpEquationsResult(true, -3);
    plain.m_firstGroup = 77;
    EXPECT_EQ(plain.SetUpEquations(), -3);
    EXPECT_EQ(plain.m_firstGroup, 77);
    qzhost::ForceBaseSetUpEquationsResult(false);
}

TEST(DomainTypes, AssignmentCopiesMembersAndBookkeeping) {
    QZ_GENERICMODEL owner;
    QZ_LENGTHDOMAIN a(true, &owner), b;
    ASSERT_EQ(a.DISCRETIZATIONMETHOD.SetUserValue(QZ_Value("OCFE4", 0u)), 0);
    a.m_firstGroup = 5;
    a.QZ_DOMAIN::m_firstGroup = 4;
    b = a;
    EXPECT_STREQ(b.DISCRETIZATIONMETHOD.v(), "OCFE4");
    EXPECT_EQ(b.m_owner, &owner);
    EXPECT_EQ(b.m_firstGroup, 5);
    EXPECT_EQ(b.QZ_DOMAIN::m_firstGroup, 4);
    QZ_LENGTHDOMAIN c;
    c = std::move(b);
    EXPECT_STREQ(c.DISCRETIZATIONMETHOD.v(), "OCFE4");
    EXPECT_EQ(c.QZ_DOMAIN::m_owner, &owner);
    EXPECT_EQ(&*c, &c);
}

// The method and the element boundary condition take from the user only a
// name of their valid lists, letter case aside, kept as the list writes it;
// any other name is refused and leaves the value as it was.
TEST(DomainTypes, UserValuesOutsideTheValidListsAreRefused) {
    struct Case {
        const char* property;
        const char* earlier;  // a user value given first, or null
        const char* given;
        int status;
        const char* after;
    };
    const Case cases[] = {
        {"DISCRETIZATIONMETHOD", nullptr, "CFD4", 0, "CFD4"},
        {"DISCRETIZATIONMETHOD", nullptr, "ocfe3", 0, "OCFE3"},
        {"DISCRETIZATIONMETHOD", nullptr, "CFD9", -1, "BFD1"},
        {"DISCRETIZATIONMETHOD", nullptr, "", -1, "BFD1"},
        {"DISCRETIZATIONMETHOD", nullptr, "Forward", -1, "BFD1"},
        {"DISCRETIZATIONMETHOD", "CFD4", "CFD9", -1, "CFD4"},
        {"ELEMENTBOUNDARYCONDITION", nullptr, "forward", 0, "Forward"},
        {"ELEMENTBOUNDARYCONDITION", nullptr, "Central", -1, "Backward"},
        {"ELEMENTBOUNDARYCONDITION", "Forward", "BFD1", -1, "Forward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " = \"" + c.given + "\"");
        QZ_DOMAIN* d = DOMAINFactory();
        ASSERT_NE(d, nullptr);
        auto* p = dynamic_cast<QZ_STRINGPARAMETER*>(d->FindProperty(c.property));
        ASSERT_NE(p, nullptr);
        if (c.earlier) {
            ASSERT_EQ(p->SetUserValue(QZ_Value(c.earlier, 0u)), 0);
        }
        EXPECT_EQ(p->SetUserValue(QZ_Value(c.given, 0u)), c.status);
        EXPECT_STREQ(p->v(), c.after);
        EXPECT_EQ(p->IsUserGiven(), c.status == 0 || c.earlier != nullptr);
        d->Release();
    }
    // A text parameter without a valid list takes any text.
    QZ_STRINGPARAMETER free;
    EXPECT_EQ(free.SetUserValue(QZ_Value("CFD9", 0u)), 0);
    EXPECT_STREQ(free.v(), "CFD9");
}

// The real-parameter placeholders and the integer-parameter reference are
// the host's own instances: they name the host classes, and a placeholder
// makes a host parameter with its attributes read and no reference added.
TEST(SectionRecord, HostWrappersNameAndMakeHostParameters) {
    QZ_SECTIONDATAMODEL r;
    EXPECT_STREQ(r.LOCATION.VirtualBaseType(), QZ_REALPARAMETER::QZ_ContainerId());
    EXPECT_STREQ(r.MINNODECOUNT.ExternalTypeName(), QZ_INTEGERPARAMETER::QZ_ContainerId());
    QZ_Type* made = r.SPACINGUSED.NewDefaultVirtual();
    ASSERT_NE(made, nullptr);
    auto* real = dynamic_cast<QZ_REALPARAMETER*>(made);
    ASSERT_NE(real, nullptr);
    EXPECT_TRUE(real->AttributesInitialized());
    EXPECT_EQ(made->RefCount(), 0);
    made->AddRef();
    made->Release();
}

// The two unions keep their results in the domain class's named statics,
// shared by every domain and emptied by each call: a caller takes the value
// before the next call.
TEST(DomainTypes, UnionsFillTheClasssNamedResults) {
    domaintest::DomainSettings settings;
    settings.method = "OCFE2";
    settings.sections = 2;
    settings.locations = {0.5};
    settings.hod = 2;  // interiors from the unions: element points only
    QZ_DOMAIN* domain = domaintest::MakeDomain(settings, "D");
    QZ_DOMAIN& d = *domain;
    const QZ_IntMembers interior = d.INTERIOR.v().Ints();
    ASSERT_FALSE(interior.empty());

    QZ_SetValue& all = d.UnionFn0000000007B9DDC0();
    EXPECT_EQ(&all, &QZ_DOMAIN::UnionFn0000000007B9DDC0Result.Object());
    EXPECT_EQ(all.Ints(), interior);

    QZ_SetValue sections = QZ_IntSetValue(1, 2);
    QZ_IntegerSetIter it(sections);
    for (int s = 1; it.Next(); ++s) {
        QZ_SetValue& points = d.UnionFn0000000007B9D100(it);
        EXPECT_EQ(&points, &QZ_DOMAIN::UnionFn0000000007B9D100Result.Object());
        EXPECT_EQ(points.Ints(), (*d.SECTION)(s).INTERIOR.v().Ints()) << "section " << s;
    }
    // Another domain's call empties and refills the same set.
    settings.sections = 1;
    QZ_DOMAIN* other = domaintest::MakeDomain(settings, "E");
    EXPECT_EQ(&other->UnionFn0000000007B9DDC0(), &all);
    EXPECT_EQ(all.Ints(), other->INTERIOR.v().Ints());
    other->Release();
    domain->Release();
}

}  // namespace
