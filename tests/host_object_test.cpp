// Host property objects: an array element stays small, and what was made
// compact to keep it so (names kept in place up to 15 characters, the texts
// and dependents of the few properties that have them in one block made on
// first need) behaves as a plain member would: names of every length, copies
// and assignments, registrations with and without texts, dependents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/qz_host.h"

namespace {

TEST(HostObjectSize, AnArrayElementStaysSmall) {
#if defined(__linux__) && defined(__x86_64__)
    // Arrays hold one such object per node, by the ten million.
    EXPECT_LE(sizeof(QZ_Value), 24u);
    EXPECT_LE(sizeof(QZ_REALVARIABLE), 120u);
    EXPECT_LE(sizeof(QZ_PARTIALDERIVATIVE), 120u);
#else
    GTEST_SKIP() << "the sizes are pinned for 64-bit Linux";
#endif
}

const std::vector<std::string> kNames = {
    "", "X", "(12345)", "(1234567,12345)" /* 15 */, "(1234567,123456)" /* 16 */, std::string(100, 'n')};

TEST(HostObjectName, EveryLengthReadsBackAndGoesWithCopiesNotAssignments) {
    for (const std::string& name : kNames) {
        SCOPED_TRACE(name);
        QZ_REALVARIABLE v(true);
        v.SetName(name.c_str());
        EXPECT_EQ(v.Name(), name);
        const QZ_REALVARIABLE copy(v);
        EXPECT_EQ(copy.Name(), name);
        QZ_REALVARIABLE assigned(true);
        assigned.SetName("KEPT");
        assigned = v;
        EXPECT_STREQ(assigned.Name(), "KEPT") << "an assignment copies the value, not the identity";
        for (const std::string& next : kNames) {
            v.SetName(next.c_str());
            EXPECT_EQ(v.Name(), next);
        }
        EXPECT_EQ(copy.Name(), name);
    }
}

TEST(HostObjectName, FullNameJoinsPropertiesAndElements) {
    QZ_ModelType model;
    model.SetName("D1");
    QZ_REALVARIABLE member(true), element(true);
    member.AddProperty(&model, "A_NAME_LONGER_THAN_FIFTEEN", nullptr, QZ_DIR_NONE, false);
    element.SetName("(3)");
    element.SetParent(&member);
    EXPECT_EQ(member.FullName(), "D1.A_NAME_LONGER_THAN_FIFTEEN");
    EXPECT_EQ(element.FullName(), "D1.A_NAME_LONGER_THAN_FIFTEEN(3)");
    EXPECT_EQ(member.RegisteredOn(), &model);
}

// Counts the notices a property sends.
class Probe : public QZ_Update {
public:
    void DependencyChanged(QZ_VarParamProp*) override { ++changed; }
    void DependencyGone(QZ_VarParamProp*) override { ++gone; }
    int changed = 0, gone = 0;
};

TEST(HostObjectRareParts, TextsAndDependentsLiveTogetherWithoutMixing) {
    QZ_ModelType model;
    Probe probe;
    {
        QZ_REALPARAMETER p(true);
        p.AddDependent(&probe);
        p.AddDependent(&probe);
        p.AddProperty(&model, "P", "a description", "m/s", QZ_DIR_INPUT, true);
        EXPECT_STREQ(p.Description(), "a description");
        EXPECT_STREQ(p.UnitExpression(), "m/s");
        p.Assign(QZ_Value(1.0, 0u));
        EXPECT_EQ(probe.changed, 1) << "one notice per change, however often it was added";
        p.Assign(QZ_Value(1.0, 0u));
        EXPECT_EQ(probe.changed, 1) << "no notice without a change";

        QZ_REALPARAMETER copy(p);
        EXPECT_STREQ(copy.Description(), "a description");
        EXPECT_STREQ(copy.UnitExpression(), "m/s");
        copy.Assign(QZ_Value(2.0, 0u));
        EXPECT_EQ(probe.changed, 1) << "a copy's dependents are its own";

        // Registered again without texts: the texts go, the dependents stay.
        p.AddProperty(&model, "P", nullptr, QZ_DIR_INPUT, true);
        EXPECT_STREQ(p.Description(), "");
        EXPECT_FALSE(p.HasDescription());
        EXPECT_STREQ(p.UnitExpression(), "");
        p.Assign(QZ_Value(3.0, 0u));
        EXPECT_EQ(probe.changed, 2);
        EXPECT_STREQ(QZ_REALPARAMETER(p).Description(), "");

        p.RemoveDependent(&probe);
        p.Assign(QZ_Value(4.0, 0u));
        EXPECT_EQ(probe.changed, 2);
        p.AddDependent(&probe);
    }
    EXPECT_EQ(probe.gone, 1);
    QZ_REALPARAMETER plain(true);
    plain.RemoveDependent(&probe);  // none made: nothing to do
    EXPECT_STREQ(plain.Description(), "");
    EXPECT_STREQ(plain.UnitExpression(), "");
}

}  // namespace
