// Arrays follow the index sets they are declared over: when an assignment
// pass lays a set out anew (InitialiseInternalIndexSet) and it no longer
// holds some of an array's keys, the array gives those keys back with their
// elements, and keeps every other element at its keys. So objects that a
// larger run, or a refused one, grew come to hold what they would hold had
// they been made with the values of the run. A pass refused for want of
// memory gives back, before it returns, the keys and elements it made.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/keyed_array.h"
#include "framework/typed_array.h"
#include "host/qz_alloc.h"
#include "host/qz_driver.h"
#include "host/qz_host.h"

namespace {

template <class Base>
class Array final : public Base {
public:
    QZ_Type* NewElement() override { return qz::NewArrayElement<QZ_REALPARAMETER>(); }
};

const char* const kNames[] = {"a", "b", "c"};

// A model with three index sets and three arrays over them, as a type's
// SetDims declares them: one over ROWS alone, one over ROWS and COLS, one
// over NAMES and ROWS. Every combination of keys is looked up.
class Sized : public QZ_ModelTypeEx2 {
public:
    QZ_INTEGERSET rows, cols;
    QZ_STRINGSET names{true};
    Array<QZ_BASE_I> line;
    Array<QZ_BASE_II> grid;
    Array<QZ_BASE_SI> named;

    Sized() {
        rows.AddProperty(this, "ROWS", nullptr, QZ_DIR_NONE, false);
        cols.AddProperty(this, "COLS", nullptr, QZ_DIR_NONE, false);
        names.AddProperty(this, "NAMES", nullptr, QZ_DIR_NONE, false);
        line.AddProperty(this, "LINE", nullptr, QZ_DIR_NONE, false);
        grid.AddProperty(this, "GRID", nullptr, QZ_DIR_NONE, false);
        named.AddProperty(this, "NAMED", nullptr, QZ_DIR_NONE, false);
        line.SetDim(rows);
        grid.SetDim(rows, cols);
        named.SetDim(names, rows);
        LayOut(rows, QZ_IntSetValue(1, 4));
        LayOut(cols, QZ_IntSetValue(1, 3));
        LayOut(names, QZ_StrSetValue("a\"b\"c\""));
        for (int r = 1; r <= 4; ++r) {
            line.Find(r);
            for (int c = 1; c <= 3; ++c) grid.Find(r, c);
            for (const char* n : kNames) named.Find(n, r);
        }
    }
    void LayOut(QZ_Set& set, const SUValue& members) {
        const QZ_Value value(members, 0, 0, 1);
        InitialiseInternalIndexSet(set, &value, 0);
    }
};

// The elements of every array by their keys (a name by its place in kNames).
using Keys = std::tuple<char, int, int>;  // the array, then its keys
std::map<Keys, QZ_Type*> Elements(Sized& m) {
    std::map<Keys, QZ_Type*> out;
    const QZ_SetValue& rows = m.line.KeySet(0);
    for (int i = 0; i < rows.Size(); ++i) {
        const int r = rows.Integer(i);
        out[{'l', r, 0}] = m.line.Find(r);
        for (int c : m.grid.KeySet(1).Ints()) out[{'g', r, c}] = m.grid.Find(r, c);
    }
    for (int n = 0; n < 3; ++n) {
        int pos = 0;
        if (!m.named.KeySet(0).SetContains(kNames[n], pos)) continue;
        for (int r : m.named.KeySet(1).Ints()) out[{'n', n, r}] = m.named.Find(kNames[n], r);
    }
    return out;
}

TEST(ArrayKeySets, ASetLaidOutSmallerTakesTheArraysOverItWithIt) {
    struct Case {
        const char* name;
        char set;  // 'r' ROWS, 'c' COLS, 'n' NAMES
        const char* members;
        std::vector<int> rows, cols, names;  // the keys the arrays keep
    };
    const Case cases[] = {
        {"RowsAtTheEnds", 'r', "2 3", {2, 3}, {1, 2, 3}, {0, 1, 2}},
        {"RowsAtTheFrontAndANewOne", 'r', "3 4 7", {3, 4}, {1, 2, 3}, {0, 1, 2}},
        {"NoRows", 'r', "", {}, {1, 2, 3}, {0, 1, 2}},
        {"TheMiddleColumn", 'c', "1 3", {1, 2, 3, 4}, {1, 3}, {0, 1, 2}},
        {"OneName", 'n', "B", {1, 2, 3, 4}, {1, 2, 3}, {1}},
        {"TheSameRows", 'r', "1 2 3 4", {1, 2, 3, 4}, {1, 2, 3}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qzhost::AllocStats before = qzhost::GetAllocStats();
        {
            Sized m;
            const std::map<Keys, QZ_Type*> all = Elements(m);
            const std::int64_t made = qzhost::GetAllocStats().live();
            if (c.set == 'n') {
                std::string list = c.members;
                m.LayOut(m.names, QZ_StrSetValue((list + '"').c_str()));
            } else {
                m.LayOut(c.set == 'r' ? m.rows : m.cols, QZ_IntSetValue(c.members));
            }
            std::map<Keys, QZ_Type*> kept;
            for (int r : c.rows) {
                kept[{'l', r, 0}] = all.at({'l', r, 0});
                for (int col : c.cols) kept[{'g', r, col}] = all.at({'g', r, col});
                for (int n : c.names) kept[{'n', n, r}] = all.at({'n', n, r});
            }
            // What is left, as it was and found without anything being made.
            EXPECT_EQ(qzhost::GetAllocStats().live() - made,
                      static_cast<std::int64_t>(kept.size()) - static_cast<std::int64_t>(all.size()));
            EXPECT_EQ(Elements(m), kept);
            EXPECT_EQ(qzhost::GetAllocStats().live() - made,
                      static_cast<std::int64_t>(kept.size()) - static_cast<std::int64_t>(all.size()));
            EXPECT_EQ(m.line.ElementVector().Elements(), static_cast<int>(c.rows.size()));
            EXPECT_EQ(m.grid.ElementVector().Elements(), static_cast<int>(c.rows.size() * c.cols.size()));
            EXPECT_EQ(m.named.ElementVector().Elements(), static_cast<int>(c.names.size() * c.rows.size()));
            // A key of the set that the arrays did not hold comes with a lookup.
            if (c.set == 'r') {
                for (int r : m.rows.v().Ints()) m.grid.Find(r, 1);
                EXPECT_TRUE(m.grid.KeySet(0) == m.rows.v());
            }
        }
        EXPECT_EQ(qzhost::GetAllocStats().live(), before.live());
        EXPECT_EQ(qzhost::GetAllocStats().liveBytes, before.liveBytes);
    }
}

// A model whose structure pass looks up the keys it is given in its arrays,
// then one more with the host allocator refusing every object, as a pass
// that the limit stops while it makes elements one by one: that element is
// not made and the pass fails with its failure status.
class RefusedLookups : public QZ_ModelTypeEx2 {
public:
    Array<QZ_BASE_I> line;
    Array<QZ_BASE_SI> named;
    std::vector<int> rows;  // looked up in LINE, and with each name in NAMED
    std::vector<const char*> names;

    int SetUpEquations() override {
        for (int r : rows) {
            line.Find(r);
            for (const char* n : names) named.Find(n, r);
        }
        const qzhost::AllocationFailure refused;
        return line.Find(99) ? 0 : -1;
    }
};

// What the arrays hold at each of their keys, read without making anything.
using Held = std::map<std::pair<std::string, int>, QZ_Type*>;  // ("", row) for LINE
Held HeldBy(const RefusedLookups& m) {
    Held out;
    const QZ_SetValue& lineRows = m.line.KeySet(0);
    for (int i = 0; i < lineRows.Size(); ++i) out[{"", lineRows.Integer(i)}] = m.line.ElementVector().At(i);
    const QZ_SetValue& names = m.named.KeySet(0);
    const QZ_SetValue& rows = m.named.KeySet(1);
    for (int n = 0; n < names.Size(); ++n)
        for (int r = 0; r < rows.Size(); ++r)
            out[{names.String(n), rows.Integer(r)}] = m.named.ElementVector().At(n * rows.Size() + r);
    return out;
}

// The pass gives back what it made before it returns: the keys it added
// before or after those the arrays held, with their slots and elements, and
// the elements it made in slots that held nothing, at a key held or at one
// it added among them, which stays with its slots empty.
TEST(ArrayKeySets, APassRefusedMemoryGivesBackTheKeysAndElementsItMade) {
    const qzhost::AllocStats start = qzhost::GetAllocStats();
    {
        RefusedLookups m;
        // Held before the pass: rows 2, 4 and 6, names b and d, each with
        // its element but row 4 of LINE, whose element was refused, and
        // (d, 4), never looked up.
        for (int r : {2, 6}) m.line.Find(r);
        {
            const qzhost::AllocationFailure refused;
            EXPECT_EQ(m.line.Find(4), nullptr);
        }
        for (int r : {2, 4, 6}) m.named.Find("b", r);
        for (int r : {2, 6}) m.named.Find("d", r);
        const Held before = HeldBy(m);
        const qzhost::AllocStats held = qzhost::GetAllocStats();

        m.rows = {1, 3, 4, 7};
        m.names = {"a", "c", "d"};
        QZ_EquationSystem system;
        EXPECT_LT(qzhost::RunEquationPasses(m, system).structure, 0);

        // Row 3 and name c came among the keys held: they stay, with nothing
        // in their slots.
        EXPECT_EQ(m.line.KeySet(0).ToText(), "{2, 3, 4, 6}");
        EXPECT_EQ(m.named.KeySet(0).ToText(), "{\"b\", \"c\", \"d\"}");
        EXPECT_EQ(m.named.KeySet(1).ToText(), "{2, 3, 4, 6}");
        Held expected = before;
        expected[{"", 3}] = nullptr;
        for (int r : {2, 3, 4, 6}) expected[{"c", r}] = nullptr;
        for (const char* n : {"b", "d"}) expected[{n, 3}] = nullptr;
        EXPECT_EQ(HeldBy(m), expected);
        EXPECT_EQ(qzhost::GetAllocStats().live(), held.live());
        EXPECT_EQ(m.line.ElementVector().Elements(), 4);
        EXPECT_EQ(m.named.ElementVector().Elements(), 12);
    }
    EXPECT_EQ(qzhost::GetAllocStats().live(), start.live());
}

}  // namespace
