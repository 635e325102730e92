// The element vector of an array, driven directly: grids that the arrays'
// lookups never lay out (a key of no keys beside others), and the keys that
// an array drops when its key set is laid out smaller.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/typed_array.h"
#include "host/qz_alloc.h"
#include "host/qz_element_vector.h"

namespace {

// The slots by offset.
std::vector<QZ_Type*> Slots(const QZ_LongPtrVectorOwnsData& v) {
    std::vector<QZ_Type*> out;
    for (int i = 0; i < v.Elements(); ++i) out.push_back(v.At(i));
    return out;
}

// A grid with a key of no keys has no slots: a new key of another key moves
// and empties nothing, and once the empty key gets one the grid's slots are
// all empty and hold what they are given.
TEST(ElementVector, NewKeyBesideAKeyOfNoKeys) {
    struct Case {
        std::vector<int> sizes;
        int key, pos;  // the new key
        int filled;    // the key of no keys, given one after
    };
    const Case cases[] = {
        {{2, 0}, 0, 0, 1},    {{2, 0}, 0, 1, 1},    {{2, 0}, 0, 2, 1}, {{0, 3}, 1, 0, 0},
        {{2, 0, 3}, 0, 0, 1}, {{2, 0, 3}, 2, 1, 1}, {{3, 2, 0}, 1, 0, 2}, {{2, 2, 2, 0}, 0, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key << " at " << c.pos << " of a grid of "
                                          << c.sizes.size() << " keys, key " << c.filled << " empty");
        QZ_LongPtrVectorOwnsData v;
        v.LayOut(static_cast<int>(c.sizes.size()), c.sizes.data());
        v.MakeRoomForKey(c.key);
        v.InsertKey(c.key, c.pos);
        EXPECT_EQ(v.Elements(), 0);
        v.MakeRoomForKey(c.filled);
        v.InsertKey(c.filled, 0);
        int count = 1;
        for (std::size_t k = 0; k < c.sizes.size(); ++k)
            count *= c.sizes[k] + (static_cast<int>(k) == c.key) + (static_cast<int>(k) == c.filled);
        ASSERT_EQ(v.Elements(), count);
        EXPECT_EQ(Slots(v), std::vector<QZ_Type*>(static_cast<std::size_t>(count), nullptr));
        QZ_Type* element = qz::NewArrayElement<QZ_REALPARAMETER>();
        v.Put(count - 1, element);
        EXPECT_EQ(v.At(count - 1), element);
    }
}

// Keys moved to the front with their slots and the rest dropped: the slots
// of the keys kept stay at their keys, the elements of the others are given
// back, whether or not the host allocator has room to lay the grid out again.
TEST(ElementVector, KeepsTheKeysMovedToTheFrontAndGivesBackTheOthers) {
    struct Case {
        const char* name;
        int key;
        std::vector<int> kept;  // positions of the key, in the order they are kept
    };
    const Case cases[] = {
        {"the first key's first", 0, {0}},    {"the first key's last two", 0, {1, 2}},
        {"the middle key's ends", 1, {0, 3}}, {"the last key's middle", 2, {1}},
        {"none of the middle key", 1, {}},    {"all of the last key", 2, {0, 1}},
    };
    const int sizes[] = {3, 4, 2};
    for (const bool room : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << (room ? "" : ", with no room to lay the grid out again"));
            const qzhost::AllocStats before = qzhost::GetAllocStats();
            {
                QZ_LongPtrVectorOwnsData v;
                v.LayOut(3, sizes);
                for (int i = 0; i < v.Elements(); ++i) v.Put(i, qz::NewArrayElement<QZ_REALPARAMETER>());
                const std::vector<QZ_Type*> slots = Slots(v);
                if (!room) qzhost::SetAllocationLimit(qzhost::GetAllocStats().liveBytes + 1);
                const int kept = static_cast<int>(c.kept.size());
                for (int to = 0; to < kept; ++to) v.SwapKeys(c.key, c.kept[static_cast<std::size_t>(to)], to);
                v.KeepFirstKeys(c.key, kept);
                qzhost::SetAllocationLimit(0);
                // The slots expected: for every combination left, the one at
                // the key's position it came from.
                std::vector<QZ_Type*> expected;
                for (int i = 0; i < sizes[0]; ++i)
                    for (int j = 0; j < sizes[1]; ++j)
                        for (int k = 0; k < sizes[2]; ++k) {
                            int at[] = {i, j, k};
                            if (at[c.key] >= kept) continue;
                            at[c.key] = c.kept[static_cast<std::size_t>(at[c.key])];
                            expected.push_back(slots[static_cast<std::size_t>((at[0] * sizes[1] + at[1]) * sizes[2] + at[2])]);
                        }
                EXPECT_EQ(Slots(v), expected);
                EXPECT_EQ(qzhost::GetAllocStats().live() - before.live(), static_cast<std::int64_t>(expected.size()))
                    << "the elements of the keys dropped are given back";
                // The grid grows again as before, by empty slots.
                v.MakeRoomForKey(c.key);
                v.InsertKey(c.key, kept);
                int grown = 1;
                for (int k = 0; k < 3; ++k) grown *= k == c.key ? kept + 1 : sizes[k];
                ASSERT_EQ(v.Elements(), grown);
                int present = 0;
                for (QZ_Type* slot : Slots(v)) present += slot != nullptr;
                EXPECT_EQ(present, static_cast<int>(expected.size()));
            }
            EXPECT_EQ(qzhost::GetAllocStats().live(), before.live());
            EXPECT_EQ(qzhost::GetAllocStats().liveBytes, before.liveBytes);
        }
    }
}

}  // namespace
