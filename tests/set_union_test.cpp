// Unions of integer set values: the result is the sorted set of every member
// of both, whether the added set lies above every present member (appended),
// overlaps it, lies below it, is empty, or is the set itself.
#include <gtest/gtest.h>

#include <vector>

#include "host/qz_value.h"

namespace {

QZ_SetValue Of(const std::vector<int>& members) {
    QZ_SetValue s(QZ_SET_INTEGER);
    for (int m : members) s += m;
    return s;
}

struct UnionCase {
    const char* name;
    std::vector<int> a, b;
    QZ_IntMembers expected;
};

TEST(SetUnion, HoldsEveryMemberOfBothInOrder) {
    const UnionCase cases[] = {
        {"above", {1, 2, 3}, {5, 6}, {1, 2, 3, 5, 6}},
        {"adjacent", {1, 2}, {3, 4}, {1, 2, 3, 4}},
        {"overlapping", {1, 3, 5}, {3, 4, 9}, {1, 3, 4, 5, 9}},
        {"touching at the top", {1, 2, 3}, {3, 4}, {1, 2, 3, 4}},
        {"below", {7, 8}, {1, 2}, {1, 2, 7, 8}},
        {"interleaved", {2, 6}, {1, 4, 8}, {1, 2, 4, 6, 8}},
        {"into empty", {}, {4, 5}, {4, 5}},
        {"empty added", {4, 5}, {}, {4, 5}},
        {"both empty", {}, {}, {}},
    };
    for (const UnionCase& c : cases) {
        QZ_SetValue a = Of(c.a);
        a += Of(c.b);
        EXPECT_EQ(a.Ints(), c.expected) << c.name;
    }
    // Built in ascending pieces, as a domain builds its interior nodes.
    QZ_SetValue pieces(QZ_SET_INTEGER);
    QZ_IntMembers expected;
    for (int e = 0; e < 100; ++e) {
        pieces += QZ_IntSetValue(3 * e + 1, 3 * e + 2);
        expected.insert(expected.end(), {3 * e + 1, 3 * e + 2});
    }
    EXPECT_EQ(pieces.Ints(), expected);
    // With itself.
    QZ_SetValue self = Of({1, 2, 3});
    self += self;
    EXPECT_EQ(self.Ints(), (QZ_IntMembers{1, 2, 3}));
}

}  // namespace
