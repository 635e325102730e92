// The address set of the value journal: members found, erased, inserted again,
// and kept through growth and the clearing of erased marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <vector>

#include "host/qz_address_set.h"

namespace {

// One operation on the set, naming an object by its index into the test's array.
struct Step {
    enum Kind { kInsert, kErase } kind;
    int object;
};

// The members are the indices left in the set after the steps, in any order; what names the case
// in failure messages.
struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<int> members;
};

// Edge cases: a repeated insert, erasing a non-member or from an empty set, inserting again after
// an erase, and erasing between neighbouring addresses.
std::vector<Case> Cases() {
    using S = Step;
    return {
        {"empty", {}, {}},
        {"one", {{S::kInsert, 3}}, {3}},
        {"twice is once", {{S::kInsert, 3}, {S::kInsert, 3}}, {3}},
        {"erased", {{S::kInsert, 3}, {S::kErase, 3}}, {}},
        {"erase of a stranger", {{S::kInsert, 3}, {S::kErase, 4}}, {3}},
        {"erase on an empty set", {{S::kErase, 4}}, {}},
        {"back after erase", {{S::kInsert, 3}, {S::kErase, 3}, {S::kInsert, 3}}, {3}},
        {"neighbours", {{S::kInsert, 0}, {S::kInsert, 1}, {S::kInsert, 2}, {S::kErase, 1}}, {0, 2}},
    };
}

TEST(AddressSet, HoldsWhatTheStepsLeave) {
    // The array is static, so the eight addresses are distinct and stay the same across cases;
    // indices 0 to 4 are the ones used.
    static int objects[8];
    for (const Case& c : Cases()) {
        QZ_AddressSet set;
        for (const Step& s : c.steps) {
            if (s.kind == Step::kInsert) set.Insert(&objects[s.object]);
            else set.Erase(&objects[s.object]);
        }
        EXPECT_EQ(set.Size(), c.members.size()) << c.what;
        // All eight objects are checked, so a non-member must also report false.
        for (int i = 0; i < 8; ++i) {
            const bool member = std::find(c.members.begin(), c.members.end(), i) != c.members.end();
            EXPECT_EQ(set.Contains(&objects[i]), member) << c.what << ", object " << i;
        }
        // ForEach must visit as many addresses as there are members, with none skipped or
        // repeated.
        std::size_t visited = 0;
        set.ForEach([&](const void*) { ++visited; });
        EXPECT_EQ(visited, c.members.size()) << c.what;
    }
}

// Many members, every third erased, the rest inserted again: growth and the
// clearing of marks keep exactly the members a std::set keeps.
TEST(AddressSet, AgreesWithAnOrderedSetThroughGrowthAndErasure) {
    std::vector<double> objects(20000);
    QZ_AddressSet set;
    std::set<const void*> expected;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            set.Insert(&objects[i]);
            expected.insert(&objects[i]);
        }
        // Round r erases indices r, r+3, and so on; the next round inserts them again. From 20000
        // objects, rounds 0 and 1 erase 6667 and round 2 erases 6666, leaving 13333 or 13334.
        for (std::size_t i = static_cast<std::size_t>(round); i < objects.size(); i += 3) {
            set.Erase(&objects[i]);
            expected.erase(&objects[i]);
        }
        ASSERT_EQ(set.Size(), expected.size()) << "round " << round;
        // ASSERT stops the test at the first mismatch rather than reporting thousands.
        for (const double& o : objects) ASSERT_EQ(set.Contains(&o), expected.count(&o) == 1) << "round " << round;
        std::set<const void*> visited;
        // A false second from insert means an address came up twice.
        set.ForEach([&](const void* a) { EXPECT_TRUE(visited.insert(a).second) << "visited twice"; });
        EXPECT_EQ(visited, expected) << "round " << round;
    }
}

}  // namespace
