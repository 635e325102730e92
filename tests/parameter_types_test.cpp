// The six parameter types: their default attributes, valid lists and the
// static defaults they share between instances.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/lib_new.h"
#include "framework/parameter_types.h"
#include "tests/method_settings.h"

namespace {

// Returns the set's strings in index order. A value of any kind other than Set gives an empty
// list, so a type with no valid list compares equal to the row's {}.
std::vector<std::string> Members(const QZ_Value& v) {
    std::vector<std::string> out;
    if (v.Kind() != QZ_ValueKind::Set) return out;
    for (int k = 0; k < v.SetValue().Size(); ++k) out.emplace_back(v.SetValue().String(k));
    return out;
}

// One row per type: what its attributes read after construction with init.
struct Expected {
    const char* name;
    // A factory, so that each row builds a fresh instance, owned by a unique_ptr, inside the loop.
    std::unique_ptr<QZ_VarParam> (*make)();
    QZ_ValueKind defaultKind;
    std::string defaultText;  // the default as the host writes it ("" for none)
    std::vector<std::string> valid;
    QZ_ValueKind lowerKind;
    // Compared only when lowerKind is Integer; for the other rows it stays 0 and is not read.
    int lower;
    // Compared with PQRowAttribute and PQColAttribute; 0 and 0 for the four types that carry no
    // physical quantity.
    int pqRow, pqCol;
    std::string quantity, baseUnit;
};

// Made as the library makes its objects, so that the library's deleting
// destructor gives the storage back where it came from.
template <class T>
std::unique_ptr<QZ_VarParam> Make() {
    return std::unique_ptr<QZ_VarParam>(qz::LibNew<T>(true));
}

// Defined before kTypes in this same file, so it is already filled when the DISCRETIZATIONMETHOD
// row copies it as its valid list.
const std::vector<std::string> kMethods = qztest::ValidMethodNames();

// ANGLE and LENGTH have no default and no lower bound; instead they carry a quantity, a base unit
// and a row and column, such as 32 and 1 with "rad".
const Expected kTypes[] = {
    {"DISCRETIZATIONMETHOD", &Make<QZ_DISCRETIZATIONMETHODPARAM_DOMAIN>, QZ_ValueKind::Text, "BFD1", kMethods,
     QZ_ValueKind::None, 0, 0, 0, "", ""},
    {"ELEMENTBOUNDARY", &Make<QZ_ELEMENTBOUNDARYPARAM_DOMAIN>, QZ_ValueKind::Text, "Backward",
     {"Backward", "Forward"}, QZ_ValueKind::None, 0, 0, 0, "", ""},
    {"NUMSECTIONS", &Make<QZ_NUMSECTIONSPARAM_DOMAIN>, QZ_ValueKind::Integer, "1", {}, QZ_ValueKind::Integer, 1, 0, 0,
     "", ""},
    {"POLYPOINTS", &Make<QZ_POLYPOINTSPARAM_DOMAIN>, QZ_ValueKind::Integer, "0", {}, QZ_ValueKind::Integer, 0, 0, 0,
     "", ""},
    {"ANGLE", &Make<QZ_ANGLEPARAMETER>, QZ_ValueKind::None, "", {}, QZ_ValueKind::None, 0, 32, 1, "Angle", "rad"},
    {"LENGTH", &Make<QZ_LENGTHPARAMETER>, QZ_ValueKind::None, "", {}, QZ_ValueKind::None, 0, 17, 1, "Length", "m"},
};

TEST(ParameterTypes, AttributesTakeTheTypesDefaults) {
    for (const Expected& e : kTypes) {
        SCOPED_TRACE(e.name);
        std::unique_ptr<QZ_VarParam> p = e.make();
        // An ASSERT inside the loop returns from the whole test, so one uninitialised type stops
        // the rows after it too.
        ASSERT_TRUE(p->AttributesInitialized());
        EXPECT_EQ(p->DefaultAttribute().Kind(), e.defaultKind);
        EXPECT_EQ(p->DefaultAttribute().ToText(), e.defaultText);
        // A fresh instance reads its default as its current value, so both texts are checked
        // against the same column.
        EXPECT_EQ(p->CurrentValue().ToText(), e.defaultText);
        EXPECT_EQ(Members(p->ValidAttribute()), e.valid);
        EXPECT_EQ(p->LowerAttribute().Kind(), e.lowerKind);
        if (e.lowerKind == QZ_ValueKind::Integer) {
            EXPECT_EQ(p->LowerAttribute().IntValue(), e.lower);
        }
        // None of the six types has an upper bound.
        EXPECT_EQ(p->UpperAttribute().Kind(), QZ_ValueKind::None);
        EXPECT_EQ(p->PQRowAttribute(), e.pqRow);
        EXPECT_EQ(p->PQColAttribute(), e.pqCol);
        EXPECT_EQ(p->PhysicalQuantityAttribute().ToText(), e.quantity);
        EXPECT_EQ(p->BaseUnitAttribute().ToText(), e.baseUnit);
        EXPECT_EQ(p->QZ_DefaultTAG(), nullptr);
        EXPECT_EQ(p->QZ_DefaultUNITS(), nullptr);
    }
}

TEST(ParameterTypes, DefaultsAreOneStaticPerOperation) {
    QZ_DISCRETIZATIONMETHODPARAM_DOMAIN m1, m2;
    EXPECT_EQ(m1.QZ_DefaultVALUE(), m2.QZ_DefaultVALUE());
    // Repeated calls on one instance give the same pointer, not a new value each time.
    EXPECT_EQ(m1.QZ_DefaultVALID(), m1.QZ_DefaultVALID());
    EXPECT_EQ(m1.QZ_DefaultVALID(), m2.QZ_DefaultVALID());
    QZ_ELEMENTBOUNDARYPARAM_DOMAIN b;
    EXPECT_NE(b.QZ_DefaultVALID(), m1.QZ_DefaultVALID());
    QZ_NUMSECTIONSPARAM_DOMAIN s1, s2;
    EXPECT_EQ(s1.QZ_DefaultLOWER(), s2.QZ_DefaultLOWER());
    // NUMSECTIONS reads "1" for both its default and its lower bound, yet they are two separate
    // objects.
    EXPECT_NE(s1.QZ_DefaultVALUE(), s1.QZ_DefaultLOWER());
    QZ_LENGTHPARAMETER l1, l2;
    QZ_ANGLEPARAMETER a;
    EXPECT_EQ(l1.QZ_DefaultPHYSICALQUANTITY(), l2.QZ_DefaultPHYSICALQUANTITY());
    EXPECT_NE(l1.QZ_DefaultPHYSICALQUANTITY(), a.QZ_DefaultPHYSICALQUANTITY());
}

// Each default is the static of its class named for the operation, which a
// library built on this one reaches by that name.
TEST(ParameterTypes, DefaultsAreTheClassesNamedStatics) {
    QZ_DISCRETIZATIONMETHODPARAM_DOMAIN m;
    QZ_ELEMENTBOUNDARYPARAM_DOMAIN b;
    QZ_NUMSECTIONSPARAM_DOMAIN s;
    QZ_POLYPOINTSPARAM_DOMAIN p;
    QZ_ANGLEPARAMETER a;
    QZ_LENGTHPARAMETER l;
    const std::pair<const QZ_Value*, QZ_FirstUse<QZ_Value>*> cases[] = {
        {m.QZ_DefaultVALUE(), &QZ_DISCRETIZATIONMETHODPARAM_DOMAIN::VALUEDefault},
        {m.QZ_DefaultVALID(), &QZ_DISCRETIZATIONMETHODPARAM_DOMAIN::VALIDDefault},
        {b.QZ_DefaultVALUE(), &QZ_ELEMENTBOUNDARYPARAM_DOMAIN::VALUEDefault},
        {b.QZ_DefaultVALID(), &QZ_ELEMENTBOUNDARYPARAM_DOMAIN::VALIDDefault},
        {s.QZ_DefaultVALUE(), &QZ_NUMSECTIONSPARAM_DOMAIN::VALUEDefault},
        {s.QZ_DefaultLOWER(), &QZ_NUMSECTIONSPARAM_DOMAIN::LOWERDefault},
        {p.QZ_DefaultVALUE(), &QZ_POLYPOINTSPARAM_DOMAIN::VALUEDefault},
        {p.QZ_DefaultLOWER(), &QZ_POLYPOINTSPARAM_DOMAIN::LOWERDefault},
        {a.QZ_DefaultPHYSICALQUANTITY(), &QZ_ANGLEPARAMETER::PHYSICALQUANTITYDefault},
        {a.QZ_DefaultBASEUOMNAME(), &QZ_ANGLEPARAMETER::BASEUOMNAMEDefault},
        {l.QZ_DefaultPHYSICALQUANTITY(), &QZ_LENGTHPARAMETER::PHYSICALQUANTITYDefault},
        {l.QZ_DefaultBASEUOMNAME(), &QZ_LENGTHPARAMETER::BASEUOMNAMEDefault},
    };
    // Each accessor's pointer must be the address of the object that the class's named QZ_FirstUse
    // static holds.
    for (const auto& [value, named] : cases) EXPECT_EQ(value, &named->Object());
    // The valid list's set is a static of its own, from which the value is made.
    EXPECT_EQ(Members(*m.QZ_DefaultVALID()).size(),
              static_cast<std::size_t>(QZ_DISCRETIZATIONMETHODPARAM_DOMAIN::VALIDValue.Object().Size()));
    // Two entries, matching the "Backward" and "Forward" row in kTypes.
    EXPECT_EQ(QZ_ELEMENTBOUNDARYPARAM_DOMAIN::VALIDValue.Object().Size(), 2);
}

TEST(ParameterTypes, InitFalseLeavesTheAttributesUnread) {
    QZ_DISCRETIZATIONMETHODPARAM_DOMAIN off(false);
    EXPECT_FALSE(off.AttributesInitialized());
    // With init false, both the default and the valid list read as kind None rather than the
    // type's values.
    EXPECT_EQ(off.DefaultAttribute().Kind(), QZ_ValueKind::None);
    EXPECT_EQ(off.ValidAttribute().Kind(), QZ_ValueKind::None);
    QZ_DISCRETIZATIONMETHODPARAM_DOMAIN on;
    EXPECT_TRUE(on.AttributesInitialized());
    QZ_LENGTHPARAMETER realOff(false);
    // Built with init true, the same type would read 17 here (see kTypes).
    EXPECT_EQ(realOff.PQRowAttribute(), 0);
}

// The method list holds the methods' names and nothing else: no empty name,
// no neighbour of a name. Membership ignores letter case.
TEST(ParameterTypes, MethodListHoldsExactlyTheMethods) {
    QZ_DISCRETIZATIONMETHODPARAM_DOMAIN m;
    const QZ_SetValue& valid = m.QZ_DefaultVALID()->SetValue();
    // Asserted first so that the loop below indexes kMethods only within its size.
    ASSERT_EQ(static_cast<std::size_t>(valid.Size()), kMethods.size());
    for (int k = 0; k < valid.Size(); ++k) EXPECT_STREQ(valid.String(k), kMethods[static_cast<std::size_t>(k)].c_str());
    for (const std::string& name : kMethods) EXPECT_TRUE(m.IsValidText(name.c_str())) << name;
    // Accepted in lower case because membership ignores letter case; OCFE3 is also set as a user
    // value further down.
    EXPECT_TRUE(m.IsValidText("ocfe3"));
    // Rejected: the empty name, prefixes, numbers outside the list, a trailing space, a name
    // missing from the list, and "Backward", which belongs to ELEMENTBOUNDARY's list.
    for (const char* other : {"", "BFD", "BFD3", "OCFE", "OCFE5", "BFD1 ", "CFD", "Backward"})
        EXPECT_FALSE(m.IsValidText(other)) << '"' << other << '"';
    QZ_ELEMENTBOUNDARYPARAM_DOMAIN b;
    EXPECT_TRUE(b.IsValidText("forward"));
    EXPECT_FALSE(b.IsValidText(""));
    EXPECT_FALSE(b.IsValidText("Central"));
}

TEST(ParameterTypes, AssignmentCopiesTheValueAndDereferenceIsTheObject) {
    QZ_DISCRETIZATIONMETHODPARAM_DOMAIN a, b;
    // The return value 0 is required before assigning, so the checks that follow start from a
    // stored user value.
    ASSERT_EQ(b.SetUserValue(QZ_Value("OCFE3", 0u)), 0);
    // Copy assignment carries over the user-given flag as well as the text.
    a = b;
    EXPECT_STREQ(a.v(), "OCFE3");
    EXPECT_TRUE(a.IsUserGiven());
    QZ_DISCRETIZATIONMETHODPARAM_DOMAIN c;
    c = std::move(a);
    EXPECT_STREQ(c.v(), "OCFE3");
    // Dereferencing yields the parameter object itself, not a separate value.
    EXPECT_EQ(&*c, &c);

    QZ_LENGTHPARAMETER l1, l2;
    l2.SetUserValue(QZ_Value(2.5, 0u));
    // Move assignment of a real-valued type keeps the number, 2.5 here.
    l1 = std::move(l2);
    EXPECT_EQ(l1.v(), 2.5);
    EXPECT_EQ(&*l1, &l1);

    QZ_POLYPOINTSPARAM_DOMAIN p1, p2;
    // Assign is used here instead of SetUserValue; copying then gives 3 through v().
    p2.Assign(QZ_Value(3, 0u));
    p1 = p2;
    EXPECT_EQ(p1.v(), 3);
}

}  // namespace
