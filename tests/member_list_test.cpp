// The member list of a type: a three-key array whose middle dimension runs
// over a set held elsewhere (as a three-dimensional distribution's second
// derivative along y does), registered after its two index sets and bound
// with the outer set in its place.
#include <gtest/gtest.h>

#include <utility>

#include "framework/member_list.h"
#include "framework/typed_array.h"
#include "host/qz_container.h"

namespace {

using Array3 = QZ_ARRAY_III<QZ_REALVARIABLE, QZ_REALVARIABLE>;

// Exercises the member-table helpers on a type whose members come from one macro list. The list
// both declares Holder's fields and builds kHolderMembers, and RegisterAll, BindAll, CopyAll and
// MoveAll each walk that table. The array's middle dimension is looked up only at bind time,
// through MiddleOf.
struct Holder;
// Declared ahead so the member list can take its address before Holder is complete.
QZ_INTEGERSET* MiddleOf(Holder& h);

#define QZ_HOLDER_MEMBERS(M)                                               \
    M(QZ_INTEGERPARAMETER, ORDER, Property(), true)                        \
    M(Array3, A, Array("three keys", "Value/Length", Dimension<1>(&MiddleOf))) \
    M(QZ_INTEGERSET, QZ_A_SET1, IndexSet())                                \
    M(QZ_INTEGERSET, QZ_A_SET3, IndexSet())                                \
    M(QZ_INTEGERPARAMETER, LAST, Property(), true)

struct Holder : QZ_ModelTypeEx2 {
    QZ_DECLARE_MEMBERS(QZ_HOLDER_MEMBERS)
    QZ_INTEGERSET middle;
    // Lets a test make MiddleOf answer null, so the unbound case can be checked.
    bool reachable = true;
};

QZ_INTEGERSET* MiddleOf(Holder& h) { return h.reachable ? &h.middle : nullptr; }

QZ_MEMBER_TABLE(kHolderMembers, Holder, QZ_HOLDER_MEMBERS)

TEST(MemberList, ArrayRegistersAfterItsSetsAndBindsTheOuterSetInItsPlace) {
    Holder h;
    qz::members::RegisterAll(h, kHolderMembers, &h);
    // A is listed second in the macro but is expected fourth, after both index sets it depends on.
    const char* order[] = {"ORDER", "QZ_A_SET1", "QZ_A_SET3", "A", "LAST"};
    ASSERT_EQ(h.PropertyCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(h.Property(i)->Name(), order[i]);
    EXPECT_STREQ(h.A.Description(), "three keys");
    EXPECT_STREQ(h.A.UnitExpression(), "Value/Length");

    // With MiddleOf returning null, BindAll must leave A with no declared sets at all.
    h.reachable = false;
    qz::members::BindAll(h, kHolderMembers);
    EXPECT_EQ(h.A.DeclaredSetCount(), 0) << "left unbound while the outer set cannot be reached";
    h.reachable = true;
    // Binding again places the outer set at slot 1, between QZ_A_SET1 and QZ_A_SET3.
    qz::members::BindAll(h, kHolderMembers);
    ASSERT_EQ(h.A.DeclaredSetCount(), 3);
    EXPECT_EQ(h.A.DeclaredSet(0), &h.QZ_A_SET1);
    EXPECT_EQ(h.A.DeclaredSet(1), &h.middle);
    EXPECT_EQ(h.A.DeclaredSet(2), &h.QZ_A_SET3);
}

TEST(MemberList, AssignmentsCopyEveryMemberAndLeaveTheSource) {
    Holder source;
    source.ORDER.Assign(QZ_Value(3, 0u));
    source.QZ_A_SET1.Assign(QZ_Value(QZ_IntSetValue(0, 4), 0u));
    // Both rounds use the same source, so the moving round also checks that the copying round left
    // it intact.
    for (int move = 0; move < 2; ++move) {
        Holder target;
        if (move) qz::members::MoveAll(target, source, kHolderMembers);
        else qz::members::CopyAll(target, source, kHolderMembers);
        EXPECT_EQ(target.ORDER.v(), 3);
        EXPECT_EQ(target.QZ_A_SET1.v().Ints(), source.QZ_A_SET1.v().Ints());
        // QZ_IntSetValue(0, 4) is expected to give five members.
        EXPECT_EQ(source.QZ_A_SET1.v().Size(), 5) << "the host's members are copied, also when moving";
    }
}

}  // namespace
