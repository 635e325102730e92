// The element vector of an array, driven directly: grids that the arrays'
// lookups never lay out (a key of no keys beside others).
#include <gtest/gtest.h>

#include <vector>

#include "framework/typed_array.h"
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

}  // namespace
