// Keyed arrays: every element stays at its key combination however the key
// sets grow, lookups create only what is missing, and index texts are read
// safely. Also the set helpers that the distributions rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <map>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "framework/keyed_array.h"
#include "framework/string_set.h"
#include "framework/typed_array.h"
#include "host/qz_host.h"

namespace {

// A keyed array whose elements are real parameters. It notes the offset at
// which each element was asked for, and can refuse to make one.
template <class Base>
class TestArray final : public Base {
public:
    QZ_Type* NewElement() override {
        asked.push_back(this->CurrentOffset());
        if (refuse) return nullptr;
        return qz::NewArrayElement<QZ_REALPARAMETER>();
    }
    std::vector<int> asked;
    bool refuse = false;
};

template <class>
struct KeyKinds;
template <QZ_KeyKind... K>
struct KeyKinds<QZ_KeyedBase<K...>> {
    static constexpr std::size_t N = sizeof...(K);
    static constexpr std::array<QZ_KeyKind, N> kinds{K...};
};

// Text keys are made from integers, so one table of cases serves every kind.
const char* Text(int v) {
    static std::map<int, std::string> texts;
    auto it = texts.find(v);
    if (it == texts.end()) it = texts.emplace(v, "key" + std::to_string(v)).first;
    return it->second.c_str();
}

template <QZ_KeyKind K>
auto Arg(int v) {
    if constexpr (K == QZ_KeyKind::I) return v;
    else return Text(v);
}

template <QZ_KeyKind... K, std::size_t... I>
QZ_Type* FindImpl(QZ_KeyedBase<K...>& a, const std::array<int, sizeof...(K)>& t, std::index_sequence<I...>) {
    return a.Find(Arg<K>(t[I])...);
}
template <QZ_KeyKind... K>
QZ_Type* FindTuple(QZ_KeyedBase<K...>& a, const std::array<int, sizeof...(K)>& t) {
    return FindImpl(a, t, std::make_index_sequence<sizeof...(K)>{});
}

// The index text the element of tuple t is named by, without parentheses.
template <QZ_KeyKind... K>
std::string IndexText(const QZ_KeyedBase<K...>&, const std::array<int, sizeof...(K)>& t) {
    constexpr std::array<QZ_KeyKind, sizeof...(K)> kinds{K...};
    std::string out;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (k) out += ',';
        out += kinds[k] == QZ_KeyKind::I ? std::to_string(t[k]) : "\"" + std::string(Text(t[k])) + "\"";
    }
    return out;
}

template <QZ_KeyKind... K>
int KeyPosition(const QZ_KeyedBase<K...>& a, std::size_t k, int v) {
    constexpr std::array<QZ_KeyKind, sizeof...(K)> kinds{K...};
    int pos = -1;
    const bool found = kinds[k] == QZ_KeyKind::I ? a.KeySet(static_cast<int>(k)).SetContains(v, pos)
                                                 : a.KeySet(static_cast<int>(k)).SetContains(Text(v), pos);
    return found ? pos : -1;
}

// Row-major flat offset of tuple t from the key sets, last key fastest.
template <QZ_KeyKind... K>
int FlatOffset(const QZ_KeyedBase<K...>& a, const std::array<int, sizeof...(K)>& t) {
    int offset = 0;
    for (std::size_t k = 0; k < t.size(); ++k) {
        const int pos = KeyPosition(a, k, t[k]);
        if (pos < 0) return -1;
        offset = offset * a.KeySet(static_cast<int>(k)).Size() + pos;
    }
    return offset;
}

template <std::size_t N>
using Elements = std::map<std::array<int, N>, QZ_Type*>;

// Every element where its keys say, named by its keys, found again without
// anything being made; nothing else in the vector.
template <class Array, std::size_t N>
void ExpectLayout(Array& a, const Elements<N>& expected) {
    int grid = 1;
    for (int k = 0; k < static_cast<int>(N); ++k) grid *= a.KeySet(k).Size();
    const QZ_LongPtrVectorOwnsData& v = a.ElementVector();
    ASSERT_EQ(v.Elements(), expected.empty() ? 0 : grid) << "one slot per key combination";
    int present = 0;
    for (int i = 0; i < v.Elements(); ++i) present += v.At(i) != nullptr;
    EXPECT_EQ(present, static_cast<int>(expected.size()));
    const std::size_t asked = a.asked.size();
    for (const auto& [t, element] : expected) {
        const int offset = FlatOffset(a, t);
        ASSERT_GE(offset, 0) << IndexText(a, t);
        EXPECT_EQ(v.At(offset), element) << "slot of " << IndexText(a, t);
        EXPECT_EQ(std::string(element->Name()), "(" + IndexText(a, t) + ")");
        EXPECT_EQ(FindTuple(a, t), element) << IndexText(a, t);
        EXPECT_EQ(a.CurrentOffset(), offset);
    }
    EXPECT_EQ(a.asked.size(), asked) << "a lookup of existing elements made one";
}

template <class Array, std::size_t N>
void Insert(Array& a, Elements<N>& expected, const std::array<int, N>& t) {
    const bool known = expected.count(t) != 0;
    QZ_Type* element = FindTuple(a, t);
    ASSERT_NE(element, nullptr);
    if (known) {
        EXPECT_EQ(element, expected[t]);
    } else {
        expected[t] = element;
    }
}

template <class Base>
class KeyedArrayGrowth : public ::testing::Test {};

using AllKeyedArrays =
    ::testing::Types<QZ_BASE_II, QZ_BASE_IS, QZ_BASE_SI, QZ_BASE_SS, QZ_BASE_III, QZ_BASE_IIS, QZ_BASE_ISI,
                     QZ_BASE_ISS, QZ_BASE_SII, QZ_BASE_SIS, QZ_BASE_SSI, QZ_BASE_SSS, QZ_BASE_IIII, QZ_BASE_IIIS,
                     QZ_BASE_IISI, QZ_BASE_IISS, QZ_BASE_ISII, QZ_BASE_ISIS, QZ_BASE_ISSI, QZ_BASE_ISSS,
                     QZ_BASE_SIII, QZ_BASE_SIIS, QZ_BASE_SISI, QZ_BASE_SISS, QZ_BASE_SSII, QZ_BASE_SSIS,
                     QZ_BASE_SSSI, QZ_BASE_SSSS>;
TYPED_TEST_SUITE(KeyedArrayGrowth, AllKeyedArrays);

// Sizes of the full grids: small enough to check the whole layout after
// every single insertion.
template <std::size_t N>
std::array<int, N> GridSizes() {
    if constexpr (N == 2) return {6, 5};
    else if constexpr (N == 3) return {4, 3, 5};
    else return {3, 2, 3, 2};
}

template <std::size_t N>
std::vector<std::array<int, N>> Grid(const std::array<std::vector<int>, N>& keys) {
    std::vector<std::array<int, N>> out(1);
    for (std::size_t k = 0; k < N; ++k) {
        std::vector<std::array<int, N>> next;
        for (const auto& t : out)
            for (int v : keys[k]) {
                auto u = t;
                u[k] = v;
                next.push_back(u);
            }
        out.swap(next);
    }
    return out;
}

TYPED_TEST(KeyedArrayGrowth, RandomOrderFillKeepsEveryElementAtItsKeys) {
    constexpr std::size_t N = KeyKinds<TypeParam>::N;
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        // Distinct key values per dimension, drawn at random so that new keys
        // land at the front, in the middle and at the end of their sets.
        std::array<std::vector<int>, N> keys;
        const auto sizes = GridSizes<N>();
        for (std::size_t k = 0; k < N; ++k) {
            std::vector<int> pool(40);
            for (int i = 0; i < 40; ++i) pool[static_cast<std::size_t>(i)] = i * 3 - 20;
            std::shuffle(pool.begin(), pool.end(), rng);
            keys[k].assign(pool.begin(), pool.begin() + sizes[k]);
        }
        auto tuples = Grid<N>(keys);
        std::shuffle(tuples.begin(), tuples.end(), rng);
        TestArray<TypeParam> a;
        Elements<N> expected;
        for (const auto& t : tuples) {
            Insert(a, expected, t);
            ASSERT_NO_FATAL_FAILURE(ExpectLayout(a, expected));
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_EQ(a.asked.size(), tuples.size());
    }
}

TYPED_TEST(KeyedArrayGrowth, SparseRandomInsertsKeepEveryElementAtItsKeys) {
    constexpr std::size_t N = KeyKinds<TypeParam>::N;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> key(-5, 5);
    TestArray<TypeParam> a;
    Elements<N> expected;
    for (int i = 0; i < 60; ++i) {
        std::array<int, N> t;
        for (auto& v : t) v = key(rng);
        Insert(a, expected, t);
        ASSERT_NO_FATAL_FAILURE(ExpectLayout(a, expected));
        if (::testing::Test::HasFailure()) return;
    }
}

// A full grid of keys {10, 20, 30} in every dimension, then a new key in one
// dimension at the front, in the middle or at the end of its set.
TYPED_TEST(KeyedArrayGrowth, NewKeyInEachDimensionAtEachPlace) {
    constexpr std::size_t N = KeyKinds<TypeParam>::N;
    std::array<std::vector<int>, N> keys;
    for (auto& k : keys) k = {10, 20, 30};
    const auto grid = Grid<N>(keys);
    for (std::size_t d = 0; d < N; ++d) {
        for (int newKey : {5, 15, 35}) {
            SCOPED_TRACE(::testing::Message() << "dimension " << d << " new key " << newKey);
            TestArray<TypeParam> a;
            Elements<N> expected;
            for (const auto& t : grid) Insert(a, expected, t);
            std::array<int, N> t;
            t.fill(20);
            t[d] = newKey;
            Insert(a, expected, t);
            ASSERT_NO_FATAL_FAILURE(ExpectLayout(a, expected));
            // A second element in the new block, at another combination.
            t.fill(30);
            t[d] = newKey;
            Insert(a, expected, t);
            ASSERT_NO_FATAL_FAILURE(ExpectLayout(a, expected));
        }
    }
}

// The name of every element, read back as an index text, finds that element
// and makes nothing; read into a fresh array it builds the same grid.
TYPED_TEST(KeyedArrayGrowth, ElementNamesReadBackAsIndexTexts) {
    constexpr std::size_t N = KeyKinds<TypeParam>::N;
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> key(0, 6);
    TestArray<TypeParam> a;
    Elements<N> expected;
    for (int i = 0; i < 20; ++i) {
        std::array<int, N> t;
        for (auto& v : t) v = key(rng);
        Insert(a, expected, t);
    }
    TestArray<TypeParam> b;
    const std::size_t made = a.asked.size();
    for (const auto& [t, element] : expected) {
        const std::string name = element->Name();
        a.CreateMissingArrayElement(name.c_str() + 1);
        b.CreateMissingArrayElement(name.c_str() + 1);
    }
    EXPECT_EQ(a.asked.size(), made);
    ASSERT_EQ(b.asked.size(), expected.size());
    for (const auto& [t, element] : expected) {
        QZ_Type* same = FindTuple(b, t);
        ASSERT_NE(same, nullptr);
        EXPECT_STREQ(same->Name(), element->Name());
        EXPECT_EQ(FlatOffset(b, t), FlatOffset(a, t));
    }
    EXPECT_EQ(b.asked.size(), expected.size());
}

TYPED_TEST(KeyedArrayGrowth, CopyAssignmentKeepsOwnElementsAtTheirKeys) {
    constexpr std::size_t N = KeyKinds<TypeParam>::N;
    TestArray<TypeParam> a, b;
    Elements<N> inA, inB;
    std::array<int, N> t;
    t.fill(1);
    Insert(a, inA, t);  // (1, ..., 1): b will hold these keys too
    t[N - 1] = 2;
    Insert(a, inA, t);  // (1, ..., 2): key 2 is not in b's last set
    t.fill(1);
    Insert(b, inB, t);
    t[0] = 3;
    Insert(b, inB, t);  // (3, 1, ..., 1)

    const auto before = qzhost::GetAllocStats();
    static_cast<TypeParam&>(a) = static_cast<const TypeParam&>(b);
    for (int k = 0; k < static_cast<int>(N); ++k) EXPECT_TRUE(a.KeySet(k) == b.KeySet(k)) << k;
    // a keeps its own (1, ..., 1) and gives back the one whose key is gone.
    std::array<int, N> ones;
    ones.fill(1);
    Elements<N> kept{{ones, inA[ones]}};
    ASSERT_NO_FATAL_FAILURE(ExpectLayout(a, kept));
    // One block given back net: whatever the assignment borrows for itself
    // from the host allocator (the library's allocations all go there), it
    // returns.
    const auto after = qzhost::GetAllocStats();
    EXPECT_EQ((after.releases - before.releases) - (after.allocations - before.allocations), 1u);
    // The other key combination of b is new to a: a makes its own.
    QZ_Type* made = FindTuple(a, t);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, inB[t]);
    kept[t] = made;
    ASSERT_NO_FATAL_FAILURE(ExpectLayout(a, kept));
    ASSERT_NO_FATAL_FAILURE(ExpectLayout(b, inB));

    static_cast<TypeParam&>(a) = static_cast<const TypeParam&>(a);
    ASSERT_NO_FATAL_FAILURE(ExpectLayout(a, kept));
}

// ---- QZ_BASE_II and QZ_BASE_III in detail ------------------------------------

using Array2 = TestArray<QZ_BASE_II>;
using Array3 = TestArray<QZ_BASE_III>;

std::vector<QZ_Type*> Slots(const QZ_Matrix& a) {
    std::vector<QZ_Type*> out;
    for (int i = 0; i < a.ElementVector().Elements(); ++i) out.push_back(a.ElementVector().At(i));
    return out;
}

TEST(KeyedArray, WorkedExample) {
    Array2 a;
    QZ_Type* e57 = a.Find(5, 7);
    ASSERT_NE(e57, nullptr);
    EXPECT_EQ(Slots(a), (std::vector<QZ_Type*>{e57}));
    EXPECT_EQ(a.CurrentOffset(), 0);
    EXPECT_STREQ(e57->Name(), "(5,7)");

    QZ_Type* e59 = a.Find(5, 9);
    EXPECT_EQ(Slots(a), (std::vector<QZ_Type*>{e57, e59}));
    EXPECT_EQ(a.CurrentOffset(), 1);

    QZ_Type* e67 = a.Find(6, 7);
    EXPECT_EQ(Slots(a), (std::vector<QZ_Type*>{e57, e59, e67, nullptr}));
    EXPECT_EQ(a.CurrentOffset(), 2);
    EXPECT_EQ(a.asked, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(a.KeySet(0).Ints(), (QZ_IntMembers{5, 6}));
    EXPECT_EQ(a.KeySet(1).Ints(), (QZ_IntMembers{7, 9}));
}

TEST(KeyedArray, LookupOfAnExistingTupleOnlySetsTheOffset) {
    Array2 a;
    QZ_Type* e57 = a.Find(5, 7);
    a.Find(5, 9);
    a.Find(6, 7);
    const auto slots = Slots(a);
    const auto stats = qzhost::GetAllocStats();
    EXPECT_EQ(a.Find(5, 7), e57);
    EXPECT_EQ(a.CurrentOffset(), 0);
    EXPECT_EQ(a.Find(6, 7), slots[2]);
    EXPECT_EQ(a.CurrentOffset(), 2);
    EXPECT_EQ(Slots(a), slots);
    EXPECT_EQ(a.asked.size(), 3u);
    EXPECT_EQ(qzhost::GetAllocStats().allocations, stats.allocations);
}

TEST(KeyedArray, NewMiddleKeyInsertsNullsInEveryBlockOfTheFirstKey) {
    Array3 a;
    QZ_Type* e1 = a.Find(1, 10, 100);
    QZ_Type* e2 = a.Find(1, 30, 100);
    QZ_Type* e3 = a.Find(2, 10, 100);
    QZ_Type* e4 = a.Find(2, 30, 200);
    // keys {1,2} x {10,30} x {100,200}
    EXPECT_EQ(Slots(a), (std::vector<QZ_Type*>{e1, nullptr, e2, nullptr, e3, nullptr, nullptr, e4}));
    QZ_Type* e5 = a.Find(2, 20, 200);  // middle key 20 at position 1, stride 2
    EXPECT_EQ(Slots(a), (std::vector<QZ_Type*>{e1, nullptr, nullptr, nullptr, e2, nullptr,  //
                                                e3, nullptr, nullptr, e5, nullptr, e4}));
    EXPECT_EQ(a.CurrentOffset(), 9);
}

TEST(KeyedArray, NewElementsMakesTheMissingOnesFromTheBack) {
    Array2 a;
    // keys {1,2} x {10,20,30}; offsets (1,10)=0 ... (2,30)=5
    a.Find(1, 10);
    a.Find(1, 20);
    a.Find(2, 30);
    a.Find(2, 20);
    ASSERT_EQ(a.ElementVector().Elements(), 6);
    a.asked.clear();
    EXPECT_EQ(a.NewElements(), 2);
    EXPECT_EQ(a.asked, (std::vector<int>{3, 2}));
    EXPECT_STREQ(a.ElementVector().At(3)->Name(), "(2,10)");
    EXPECT_STREQ(a.ElementVector().At(2)->Name(), "(1,30)");
    EXPECT_EQ(a.NewElements(), 0);
    EXPECT_EQ(a.asked.size(), 2u);
}

// A grid laid out whole has no room to spare: a new key in any dimension
// needs new storage. Where the host's limit refuses it, the lookup is refused
// (std::bad_alloc) and the array stays as it was, every element at its keys;
// with the limit lifted the same lookup grows the grid.
TEST(KeyedArray, GrowthThatTheLimitRefusesLeavesTheArrayAsItWas) {
    Array3 source;
    for (int i : {10, 20, 30})
        for (int j : {10, 20, 30})
            for (int k : {10, 20, 30}) source.Find(i, j, k);
    Array3 a(source);
    a.asked.clear();
    ASSERT_EQ(a.NewElements(), 27);
    Elements<3> expected;
    for (int i : {10, 20, 30})
        for (int j : {10, 20, 30})
            for (int k : {10, 20, 30}) expected[{i, j, k}] = a.Find(i, j, k);
    for (std::size_t d = 0; d < 3; ++d) {
        for (int key : {5, 15, 35}) {
            SCOPED_TRACE(::testing::Message() << "dimension " << d << " new key " << key);
            std::array<int, 3> t{20, 20, 20};
            t[d] = key;
            const std::vector<QZ_Type*> slots = Slots(a);
            qzhost::SetAllocationLimit(qzhost::GetAllocStats().liveBytes + 1);
            EXPECT_THROW(FindTuple(a, t), std::bad_alloc);
            qzhost::SetAllocationLimit(0);
            EXPECT_EQ(Slots(a), slots);
            ASSERT_NO_FATAL_FAILURE(ExpectLayout(a, expected));
        }
    }
    Insert(a, expected, {20, 15, 20});
    ASSERT_NO_FATAL_FAILURE(ExpectLayout(a, expected));
}

TEST(KeyedArray, NewElementsCountsOnlyWhatWasMade) {
    Array2 a;
    a.Find(1, 10);
    a.Find(2, 20);
    a.refuse = true;
    EXPECT_EQ(a.NewElements(), 0);
    EXPECT_EQ(a.asked.size(), 4u);
    a.refuse = false;
    EXPECT_EQ(a.NewElements(), 2);
}

TEST(KeyedArray, CopyHasTheKeysButNoElementsAndFillsItsOwnGrid) {
    Array2 a;
    QZ_Type* e = a.Find(1, 10);
    a.Find(2, 20);
    Array2 copy(a);
    EXPECT_EQ(copy.ElementVector().Elements(), 0);
    EXPECT_TRUE(copy.KeySet(0) == a.KeySet(0));
    EXPECT_EQ(copy.NewElements(), 4);
    EXPECT_EQ(copy.ElementVector().Elements(), 4);
    Array2 other(a);
    QZ_Type* own = other.Find(1, 10);
    EXPECT_NE(own, e);
    EXPECT_EQ(other.ElementVector().Elements(), 4);
    EXPECT_EQ(other.CurrentOffset(), 0);
    Array2 moved(std::move(other));  // moving copies: the source keeps its state
    EXPECT_EQ(other.Find(1, 10), own);
    EXPECT_TRUE(moved.KeySet(1) == other.KeySet(1));
}

// ---- index texts -------------------------------------------------------------

TEST(KeyedArray, CreateMissingArrayElementMakesWhatFindMakes) {
    Array2 byText, byFind;
    byText.CreateMissingArrayElement("3,4)");
    QZ_Type* expected = byFind.Find(3, 4);
    ASSERT_EQ(byText.asked.size(), 1u);
    EXPECT_EQ(Slots(byText).size(), Slots(byFind).size());
    EXPECT_TRUE(byText.KeySet(0) == byFind.KeySet(0));
    EXPECT_TRUE(byText.KeySet(1) == byFind.KeySet(1));
    QZ_Type* made = byText.ElementVector().At(0);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->Name(), expected->Name());
    EXPECT_EQ(byText.Find(3, 4), made);
    EXPECT_EQ(byText.asked.size(), 1u);
}

TEST(KeyedArray, IndexTextsThatHoldAllKeys) {
    const char* texts[] = {"3,4)", " 3 , 4 )", "3,4) and the rest", "+3,4)"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Array2 a;
        a.CreateMissingArrayElement(text);
        ASSERT_EQ(a.asked.size(), 1u);
        EXPECT_EQ(a.KeySet(0).Ints(), (QZ_IntMembers{3}));
        EXPECT_EQ(a.KeySet(1).Ints(), (QZ_IntMembers{4}));
    }
}

TEST(KeyedArray, IndexTextThatFailsMakesNothing) {
    const char* texts[] = {"",      "3",      "3,4",     "x,4)",        "3;4)",          ",4)",
                           "3,)",   "3,4,5)", "(3,4)",   "3,x)",        "99999999999,4)", "3,4.5)",
                           "3 4,5)", ")",     "3)4,5)",  "\"3\",4)"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Array2 a;
        a.CreateMissingArrayElement(text);
        EXPECT_TRUE(a.asked.empty());
        EXPECT_EQ(a.KeySet(0).Size(), 0);
        EXPECT_EQ(a.KeySet(1).Size(), 0);
        EXPECT_EQ(a.ElementVector().Elements(), 0);
    }
    Array3 three;
    three.CreateMissingArrayElement("1,2)");  // a key short
    three.CreateMissingArrayElement("x,2,3)");
    EXPECT_TRUE(three.asked.empty());
}

TEST(KeyedArray, QuotedTextKeys) {
    struct Case {
        const char* text;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"\"a\",\"b\")", "a", "b"},
        {"a,b)", "a", "b"},
        {" 'a' , \"b\" )", "a", "b"},
        {"\"a,b\",c)", "a,b", "c"},
        {"\"x)\",\"y,z)\")", "x)", "y,z)"},
        {"\"two words\",c)", "two words", "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TestArray<QZ_BASE_SS> a;
        a.CreateMissingArrayElement(c.text);
        ASSERT_EQ(a.asked.size(), 1u);
        ASSERT_EQ(a.KeySet(0).Size(), 1);
        EXPECT_STREQ(a.KeySet(0).String(0), c.first);
        EXPECT_STREQ(a.KeySet(1).String(0), c.second);
        // Its name reads back to the same element.
        const std::string name = a.ElementVector().At(0)->Name();
        a.CreateMissingArrayElement(name.c_str() + 1);
        EXPECT_EQ(a.asked.size(), 1u);
    }
    const char* broken[] = {"\"a,b)", "\"a\"x,b)", "\"a\",\"b)"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        TestArray<QZ_BASE_SS> a;
        a.CreateMissingArrayElement(text);
        EXPECT_TRUE(a.asked.empty());
        EXPECT_EQ(a.KeySet(0).Size(), 0);
    }
}

// A text key read from an index text has room for 127 characters and its
// terminator; a longer one is refused whole, in any position.
TEST(KeyedArray, OverLongTextKeyIsRefusedWithNothingMade) {
    struct Case {
        std::size_t length;
        bool quoted;
        bool fits;
    };
    const Case cases[] = {{1, false, true},    {127, false, true}, {127, true, true},  {128, false, false},
                          {128, true, false},  {129, false, false}, {4096, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.length << (c.quoted ? " quoted" : ""));
        const std::string key(c.length, 'k');
        const std::string text = c.quoted ? "\"" + key + "\"" : key;
        {
            TestArray<QZ_BASE_SI> first;  // the text key first
            first.CreateMissingArrayElement((text + ",4)").c_str());
            EXPECT_EQ(first.asked.size(), c.fits ? 1u : 0u);
            ASSERT_EQ(first.KeySet(0).Size(), c.fits ? 1 : 0);
            EXPECT_EQ(first.KeySet(1).Size(), c.fits ? 1 : 0);
            if (c.fits) {
                EXPECT_EQ(first.KeySet(0).String(0), key);
            }
        }
        {
            TestArray<QZ_BASE_ISS> last;  // the text key last, after a good one
            last.CreateMissingArrayElement(("4,b," + text + ")").c_str());
            EXPECT_EQ(last.asked.size(), c.fits ? 1u : 0u);
            EXPECT_EQ(last.KeySet(0).Size(), c.fits ? 1 : 0);
            ASSERT_EQ(last.KeySet(2).Size(), c.fits ? 1 : 0);
            if (c.fits) {
                EXPECT_EQ(last.KeySet(2).String(0), key);
            }
        }
    }
    // Find itself takes keys of any length.
    TestArray<QZ_BASE_SS> a;
    const std::string longKey(500, 'q');
    ASSERT_NE(a.Find(longKey.c_str(), "b"), nullptr);
    EXPECT_EQ(a.KeySet(0).String(0), longKey);
}

// An element's name reads back to that element: its index text, handed to
// CreateMissingArrayElement, finds it (nothing new is made) and, on an empty
// array, makes an element with the same keys and name. For the awkward keys
// below, in the first and in the last key and in the host's one-key array.
TEST(KeyedArray, ElementNamesReadBackToTheSameElement) {
    const std::string keys[] = {
        "a\")b", "\"", "\"\"", "a\"b", "\"a\"", "a,b", ",", "(x)", ")", "a)b,c", " spaced key ", " ", "",
        "it's", "'q'", "back\\slash", "tab\there", "gr\xC3\xBCn \xC2\xB5m \xE2\x88\x82", std::string(127, 'k'),
        std::string(127, '"'), std::string(63, '"') + std::string(64, ','),
    };
    auto readsBack = [](auto& a, auto& fresh, std::size_t slots, const std::string& name) {
        ASSERT_GE(name.size(), 2u);
        ASSERT_EQ(name.front(), '(');
        a.CreateMissingArrayElement(name.c_str() + 1);
        EXPECT_EQ(a.asked.size(), 1u) << "reading the name back made another element";
        EXPECT_EQ(static_cast<std::size_t>(a.ElementVector().Elements()), slots);
        fresh.CreateMissingArrayElement(name.c_str() + 1);
        ASSERT_EQ(fresh.asked.size(), 1u);
        ASSERT_EQ(fresh.ElementVector().Elements(), 1);
        EXPECT_EQ(std::string(fresh.ElementVector().At(0)->Name()), name);
    };
    for (const std::string& key : keys) {
        SCOPED_TRACE("key [" + key + "]");
        {
            TestArray<QZ_BASE_IS> a, fresh;
            ASSERT_NE(a.Find(4, key.c_str()), nullptr);
            readsBack(a, fresh, 1, a.ElementVector().At(0)->Name());
            EXPECT_EQ(fresh.KeySet(0).Ints(), (QZ_IntMembers{4}));
            ASSERT_EQ(fresh.KeySet(1).Size(), 1);
            EXPECT_EQ(fresh.KeySet(1).String(0), key);
        }
        {
            TestArray<QZ_BASE_SSI> a, fresh;
            ASSERT_NE(a.Find(key.c_str(), "b", 2), nullptr);
            readsBack(a, fresh, 1, a.ElementVector().At(0)->Name());
            ASSERT_EQ(fresh.KeySet(0).Size(), 1);
            EXPECT_EQ(fresh.KeySet(0).String(0), key);
            EXPECT_EQ(fresh.KeySet(1).Size(), 1);
        }
        {
            TestArray<QZ_BASE_S> a, fresh;
            ASSERT_NE(a.Find(key.c_str()), nullptr);
            readsBack(a, fresh, 1, a.ElementVector().At(0)->Name());
        }
    }
}

// The index text of the fault report: a quote inside a single-quoted key.
TEST(KeyedArray, KeyWithAQuoteFromAnIndexTextReadsBack) {
    TestArray<QZ_BASE_IS> a;
    a.CreateMissingArrayElement("4,'a\")b')");
    ASSERT_EQ(a.asked.size(), 1u);
    ASSERT_EQ(a.KeySet(1).Size(), 1);
    EXPECT_STREQ(a.KeySet(1).String(0), "a\")b");
    const std::string name = a.ElementVector().At(0)->Name();
    EXPECT_EQ(name, "(4,\"a\"\")b\")");
    a.CreateMissingArrayElement(name.c_str() + 1);
    EXPECT_EQ(a.asked.size(), 1u);
    EXPECT_EQ(a.KeySet(1).Size(), 1);
}

TEST(KeyedArray, ReleasesEveryElementItMade) {
    const auto before = qzhost::GetAllocStats();
    {
        Array3 a;
        for (int i = 0; i < 4; ++i)
            for (int j = 3; j > 0; --j) a.Find(i, j, i * j);
        EXPECT_EQ(qzhost::GetAllocStats().live() - before.live(), 12);
    }
    EXPECT_EQ(qzhost::GetAllocStats().live(), before.live());
}

// ---- set helpers ---------------------------------------------------------------

TEST(StringSet, IsInStringSetGivesTheHostsAnswer) {
    const QZ_StrSetValue integrals("idx\"idxdy\"");
    const QZ_StrSetValue empty(nullptr);
    struct Case {
        const char* name;
        const QZ_SetValue* set;
        bool expected;
    };
    const Case cases[] = {
        {"idx", &integrals, true},   {"idxdy", &integrals, true}, {"idy", &integrals, false},
        {"idxd", &integrals, false}, {"IDX", &integrals, true},  {"", &integrals, false},
        {"idx", &empty, false},      {nullptr, &integrals, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(IsInStringSet(c.name, *c.set), c.expected);
        EXPECT_EQ(IsInStringSet(c.name, *c.set), (*c.set >= c.name) != 0);
    }
}

TEST(IntSetValue, Ranges) {
    struct Case {
        int lo, hi;
        QZ_IntMembers members;
    };
    const Case cases[] = {
        {0, INT_MIN, {0}},   {7, INT_MIN, {7}},     {-3, INT_MIN, {-3}}, {1, 3, {1, 2, 3}},
        {-1, 1, {-1, 0, 1}}, {4, 4, {4}},           {3, 2, {}},          {1, 0, {}},
        {0, -1, {}},         {INT_MAX, INT_MAX - 1, {}}, {INT_MAX - 1, INT_MAX, {INT_MAX - 1, INT_MAX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lo << ".." << c.hi);
        const QZ_IntSetValue s(c.lo, c.hi);
        EXPECT_EQ(s.Ints(), c.members);
        EXPECT_EQ(s.Size(), static_cast<int>(c.members.size()));
        EXPECT_EQ(s.Type(), QZ_SET_INTEGER);
        const QZ_IntSetValue copy(s);
        EXPECT_TRUE(copy == s);
    }
    EXPECT_TRUE(QZ_IntSetValue(nullptr).Empty());
}

}  // namespace
