// The value journal: what a stretch of assignments counts as changed, for a
// property that began without a value and one that began with one.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/qz_host.h"

namespace {

struct Act {
    enum Kind { kSet, kClear, kDestroy } kind;
    char target;  // 'a' began without a value, 'b' with 1.0
    double value = 0.0;
};

struct Case {
    const char* what;
    std::vector<Act> acts;
    std::size_t changed;
};

std::vector<Case> Cases() {
    using A = Act;
    return {
        {"nothing", {}, 0},
        {"a given a value", {{A::kSet, 'a', 1.0}}, 1},
        {"a given two values", {{A::kSet, 'a', 1.0}, {A::kSet, 'a', 2.0}}, 1},
        {"a given a value, then cleared", {{A::kSet, 'a', 1.0}, {A::kClear, 'a'}}, 0},
        {"a given a value, cleared, given another", {{A::kSet, 'a', 1.0}, {A::kClear, 'a'}, {A::kSet, 'a', 2.0}}, 1},
        {"a given a value, then gone", {{A::kSet, 'a', 1.0}, {A::kDestroy, 'a'}}, 0},
        {"b given its own value", {{A::kSet, 'b', 1.0}}, 0},
        {"b changed", {{A::kSet, 'b', 2.0}}, 1},
        {"b changed and put back", {{A::kSet, 'b', 2.0}, {A::kSet, 'b', 1.0}}, 0},
        {"b changed, then gone", {{A::kSet, 'b', 2.0}, {A::kDestroy, 'b'}}, 0},
        {"b cleared, then given its value", {{A::kClear, 'b'}, {A::kSet, 'b', 1.0}}, 1},
        {"b changed, cleared, given its first value",
         {{A::kSet, 'b', 2.0}, {A::kClear, 'b'}, {A::kSet, 'b', 1.0}},
         0},
        {"b changed, cleared, given another", {{A::kSet, 'b', 2.0}, {A::kClear, 'b'}, {A::kSet, 'b', 3.0}}, 1},
        {"both", {{A::kSet, 'a', 1.0}, {A::kSet, 'b', 2.0}}, 2},
    };
}

TEST(ValueJournal, CountsThePropertiesThatEndOtherThanTheyBegan) {
    for (const Case& c : Cases()) {
        auto a = std::make_unique<QZ_REALPARAMETER>(true);
        auto b = std::make_unique<QZ_REALPARAMETER>(true);
        const QZ_REALPARAMETER empty(true);
        b->Assign(QZ_Value(1.0, 0u));
        qzhost::BeginValueJournal();
        for (const Act& act : c.acts) {
            std::unique_ptr<QZ_REALPARAMETER>& p = act.target == 'a' ? a : b;
            switch (act.kind) {
                case Act::kSet: p->Assign(QZ_Value(act.value, 0u)); break;
                case Act::kClear: *p = empty; break;
                case Act::kDestroy: p.reset(); break;
            }
        }
        EXPECT_EQ(qzhost::EndValueJournal(), c.changed) << c.what;
    }
}

// A property made and given a value in the journal at the address of one that
// went in it counts once, as the new property it is.
TEST(ValueJournal, APropertyAtTheAddressOfOneGoneCountsAsItself) {
    qzhost::BeginValueJournal();
    alignas(QZ_REALPARAMETER) unsigned char storage[sizeof(QZ_REALPARAMETER)];
    auto* first = new (storage) QZ_REALPARAMETER(true);
    first->Assign(QZ_Value(1.0, 0u));
    first->~QZ_REALPARAMETER();
    auto* second = new (storage) QZ_REALPARAMETER(true);
    second->Assign(QZ_Value(2.0, 0u));
    second->Assign(QZ_Value(3.0, 0u));
    EXPECT_EQ(qzhost::EndValueJournal(), 1u);
    second->~QZ_REALPARAMETER();
}

}  // namespace
