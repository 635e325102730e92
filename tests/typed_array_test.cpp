// Typed arrays: element access makes a missing element once through
// NewElement and finds it again; elements of host classes carry the library's
// release path; allocation failure and throwing constructors leave nothing
// behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/typed_array.h"
#include "generic/generic_model.h"
#include "host/qz_host.h"
#include "tests/object_state.h"

namespace {

// Counts the host destructor's notice that a property went away.
class GoneProbe : public QZ_Update {
public:
    // Each notice is appended in order, so the tests that compare `gone` with a one-element vector
    // also fail if the destructor sends the notice twice.
    void DependencyGone(QZ_VarParamProp* source) override { gone.push_back(source); }
    std::vector<QZ_VarParamProp*> gone;
};

// Element types whose construction can be watched or made to fail.
struct Counts {
    // Shared by every test in this file: `constructed` counts only WatchedParam constructions that
    // completed, and the one test that reads it resets it first.
    static inline int constructed = 0;
    // While true, every WatchedParam constructor throws; the test that sets it must set it back
    // before any later WatchedParam is made.
    static inline bool fail = false;
};
class WatchedParam : public QZ_REALPARAMETER {
public:
    // The throw comes before the count, so a failed construction never raises `constructed`.
    explicit WatchedParam(bool init = true) : QZ_REALPARAMETER(init) {
        if (Counts::fail) throw std::runtime_error("element constructor failed");
        ++Counts::constructed;
    }
};

// Other tests leave allocations behind, so each test records Live() at its start and compares only
// the difference from that value.
std::int64_t Live() { return qzhost::GetAllocStats().live(); }

template <class T>
class HostClassElements : public ::testing::Test {};
using HostClasses = ::testing::Types<QZ_REALPARAMETER, QZ_REALVARIABLE, QZ_PARTIALDERIVATIVE>;
TYPED_TEST_SUITE(HostClassElements, HostClasses);

TYPED_TEST(HostClassElements, AccessMakesTheElementOnceAndFindsItAgain) {
    const std::int64_t start = Live();
    {
        QZ_ARRAY_I<TypeParam, TypeParam> a;
        TypeParam& first = a(3);
        EXPECT_EQ(Live() - start, 1) << "one element, from the host allocator";
        EXPECT_EQ(&a(3), &first);
        EXPECT_EQ(Live() - start, 1);
        EXPECT_STREQ(first.Name(), "(3)");
        EXPECT_EQ(first.Parent(), &a);
        EXPECT_EQ(first.RefCount(), 1) << "the array's reference only";
        // A new key makes a second element, so live goes from 1 to 2 while the element at key 3
        // keeps its address.
        EXPECT_NE(&a(1), &first);
        EXPECT_EQ(&a(3), &first) << "a new key before it keeps it at its key";
        EXPECT_EQ(Live() - start, 2);
    }
    EXPECT_EQ(Live(), start) << "the array gave every element back";
}

TYPED_TEST(HostClassElements, ElementIsLibraryOwnedAndReleasesThroughTheHostAllocator) {
    QZ_ARRAY_I<TypeParam, TypeParam> a;
    const auto before = qzhost::GetAllocStats();
    QZ_Type* e = a.NewElement();
    ASSERT_NE(e, nullptr);
    EXPECT_NE(dynamic_cast<qz::LibraryOwned<TypeParam>*>(e), nullptr);
    EXPECT_NE(dynamic_cast<TypeParam*>(e), nullptr);
    EXPECT_EQ(e->RefCount(), 0) << "no reference added";
    EXPECT_TRUE(static_cast<TypeParam*>(e)->AttributesInitialized()) << "made as T(true)";
    EXPECT_STREQ(e->KindName(), TypeParam(false).KindName()) << "behaves as the host class";
    EXPECT_EQ(qzhost::GetAllocStats().allocations - before.allocations, 1u);

    GoneProbe probe;
    static_cast<QZ_VarParamProp*>(e)->AddDependent(&probe);
    // AddRef takes the count from 0 to 1, and the Release that follows brings it back to 0, which
    // deletes the element.
    e->AddRef();
    e->Release();  // the last reference: the deleting destructor
    EXPECT_EQ(probe.gone, (std::vector<QZ_VarParamProp*>{e})) << "the host destructor ran";
    const auto after = qzhost::GetAllocStats();
    EXPECT_EQ(after.releases - before.releases, 1u);
    EXPECT_EQ(after.live(), before.live());
}

TYPED_TEST(HostClassElements, DestroyedWithoutFreeingOnlyTheDestructorRuns) {
    QZ_ARRAY_I<TypeParam, TypeParam> a;
    QZ_Type* e = a.NewElement();
    ASSERT_NE(e, nullptr);
    GoneProbe probe;
    static_cast<QZ_VarParamProp*>(e)->AddDependent(&probe);
    const auto before = qzhost::GetAllocStats();
    // An explicit destructor call runs the host destructor (one notice to the probe) without
    // freeing the storage: releases stay the same until MyFree, and only MyFree lowers live by
    // one.
    e->~QZ_Type();
    EXPECT_EQ(probe.gone.size(), 1u);
    EXPECT_EQ(qzhost::GetAllocStats().releases, before.releases);
    MyFree(e);
    EXPECT_EQ(qzhost::GetAllocStats().live(), before.live() - 1);
}

TEST(TypedArray, KeysArePassedInOrder) {
    QZ_ARRAY_II<QZ_REALVARIABLE, QZ_REALVARIABLE> two;
    QZ_REALVARIABLE& e25 = two(2, 5);
    EXPECT_STREQ(e25.Name(), "(2,5)");
    EXPECT_EQ(two.KeySet(0).Ints(), QZ_IntMembers{2});
    EXPECT_EQ(two.KeySet(1).Ints(), QZ_IntMembers{5});
    QZ_REALVARIABLE& e52 = two(5, 2);
    EXPECT_NE(&e52, &e25);
    EXPECT_STREQ(e52.Name(), "(5,2)");
    EXPECT_EQ(&two(2, 5), &e25);

    QZ_ARRAY_III<QZ_PARTIALDERIVATIVE, QZ_PARTIALDERIVATIVE> three;
    QZ_PARTIALDERIVATIVE& e = three(1, 2, 3);
    EXPECT_STREQ(e.Name(), "(1,2,3)");
    EXPECT_EQ(three.KeySet(0).Ints(), QZ_IntMembers{1});
    EXPECT_EQ(three.KeySet(2).Ints(), QZ_IntMembers{3});
    EXPECT_EQ(&three(1, 2, 3), &e);
    EXPECT_NE(dynamic_cast<qz::LibraryOwned<QZ_PARTIALDERIVATIVE>*>(static_cast<QZ_Type*>(&e)), nullptr);

    // Both operator* and v() give back the array itself.
    EXPECT_EQ(&*three, &three);
    EXPECT_EQ(&three.v(), &three);
}

TEST(TypedArray, ModelElementIsACompleteRecordRegisteredOnItself) {
    const std::int64_t start = Live();
    {
        QZ_ARRAY_I<QZ_GENERICMODEL, QZ_GENERICMODEL> a;
        QZ_GENERICMODEL& m = a(1);
        // An element of a library class is not wrapped in LibraryOwned and still gets its full
        // record of four properties.
        EXPECT_EQ(dynamic_cast<qz::LibraryOwned<QZ_GENERICMODEL>*>(static_cast<QZ_Type*>(&m)), nullptr)
            << "a class of the library keeps its own table";
        ASSERT_EQ(m.PropertyCount(), 4);
        for (int i = 0; i < m.PropertyCount(); ++i) EXPECT_EQ(m.Property(i)->RegisteredOn(), &m);
        EXPECT_EQ(&a(1), &m);
    }
    EXPECT_EQ(Live(), start);
}

TEST(TypedArray, ExhaustedAllocatorMakesNoElement) {
    QZ_ARRAY_I<WatchedParam, WatchedParam> one;
    QZ_ARRAY_II<WatchedParam, WatchedParam> two;
    QZ_ARRAY_III<QZ_GENERICMODEL, QZ_GENERICMODEL> models;
    Counts::constructed = 0;
    const auto before = qzhost::GetAllocStats();
    {
        // While `exhausted` lives, every request is refused: three NewElement calls and two Find
        // calls make five refusals, each of which yields null and constructs nothing.
        qzhost::AllocationFailure exhausted;
        EXPECT_EQ(one.NewElement(), nullptr);
        EXPECT_EQ(two.NewElement(), nullptr);
        EXPECT_EQ(models.NewElement(), nullptr);
        EXPECT_EQ(one.Find(3), nullptr);
        EXPECT_EQ(two.Find(3, 4), nullptr);
    }
    const auto after = qzhost::GetAllocStats();
    EXPECT_EQ(Counts::constructed, 0);
    EXPECT_EQ(after.allocations, before.allocations);
    EXPECT_EQ(after.refused - before.refused, 5u) << "one request each, nothing constructed";
    // Once memory is back, the same keys get their elements.
    EXPECT_EQ(two.ElementVector().At(0), nullptr);
    EXPECT_NE(two.Find(3, 4), nullptr);
    EXPECT_NE(one.Find(3), nullptr);
    // One construction for each of the two Find calls that now succeed.
    EXPECT_EQ(Counts::constructed, 2);
}

TEST(TypedArray, ThrowingElementConstructorGivesItsStorageBackOnce) {
    QZ_ARRAY_I<WatchedParam, WatchedParam> a;
    QZ_ARRAY_III<WatchedParam, WatchedParam> b;
    const auto before = qzhost::GetAllocStats();
    Counts::fail = true;
    // Each throwing construction allocates once and gives that storage back once; the two arrays
    // give two of each.
    EXPECT_THROW(a.NewElement(), std::runtime_error);
    EXPECT_THROW(b.NewElement(), std::runtime_error);
    Counts::fail = false;
    const auto after = qzhost::GetAllocStats();
    EXPECT_EQ(after.allocations - before.allocations, 2u);
    EXPECT_EQ(after.releases - before.releases, 2u);
}

TEST(TypedArray, CopiesAndMovesUseTheBase) {
    QZ_ARRAY_II<QZ_REALPARAMETER, QZ_REALPARAMETER> a;
    QZ_REALPARAMETER& e = a(1, 2);
    QZ_ARRAY_II<QZ_REALPARAMETER, QZ_REALPARAMETER> copy(a);
    EXPECT_TRUE(copy.KeySet(0) == a.KeySet(0));
    EXPECT_EQ(copy.ElementVector().Elements(), 0) << "elements stay each array's own";
    QZ_ARRAY_II<QZ_REALPARAMETER, QZ_REALPARAMETER> moved(std::move(a));
    // A move behaves as a copy here: the source keeps its element, and the new array makes its own
    // element at (1,2).
    EXPECT_EQ(&a(1, 2), &e) << "moving copies: the source keeps its elements";
    EXPECT_NE(&moved(1, 2), &e);

    QZ_ARRAY_II<QZ_REALPARAMETER, QZ_REALPARAMETER> target;
    target(7, 7);
    // The target's own element at (7,7) is replaced; afterwards its key sets equal the source's,
    // and the source still holds `e`.
    target = std::move(a);
    EXPECT_TRUE(target.KeySet(1) == a.KeySet(1));
    EXPECT_EQ(&a(1, 2), &e);
    EXPECT_NE(&target(1, 2), &e);

    QZ_ARRAY_I<QZ_REALPARAMETER, QZ_REALPARAMETER> one;
    QZ_REALPARAMETER& x = one(4);
    QZ_ARRAY_I<QZ_REALPARAMETER, QZ_REALPARAMETER> oneMoved(std::move(one));
    EXPECT_EQ(&one(4), &x);
}

// An assignment refused memory at any point, by the failure budget or under
// a byte limit rising 8 bytes at a time, throws with the array as it was,
// its keys and its elements with their values, whatever its number of keys;
// a copy with memory then makes it the source's, and nothing leaks.
template <class Array>
class RefusedTypedArrayCopy : public ::testing::Test {
protected:
    // The element at row i, column j of a table, placed on the array's keys.
    static QZ_REALVARIABLE& At(QZ_ARRAY_I<QZ_REALVARIABLE, QZ_REALVARIABLE>& a, int i, int j) { return a(10 * i + j); }
    static QZ_REALVARIABLE& At(QZ_ARRAY_II<QZ_REALVARIABLE, QZ_REALVARIABLE>& a, int i, int j) { return a(i, j); }
    // The three-key array takes i + j as its third key, so (2, 3) -> (2, 3, 5).
    static QZ_REALVARIABLE& At(QZ_ARRAY_III<QZ_REALVARIABLE, QZ_REALVARIABLE>& a, int i, int j) {
        return a(i, j, i + j);
    }
    // Rows and columns from `first` to first + 2, each element given `base`
    // plus its place.
    static void Fill(Array& a, int first, double base) {
        // Element (i, j) gets base + i + j / 10: with first 2 and base 100, (2, 3) gets 102.3.
        // Fill(a, 1, 0.0) and Fill(b, 2, 100.0) share rows and columns 2 and 3, so b = a changes
        // both keys and values.
        for (int i = first; i < first + 3; ++i)
            for (int j = first; j < first + 3; ++j) At(a, i, j).SetNumericValue(base + i + j / 10.0);
    }
    // The text from AppendStateOf holds both the keys and the values, so comparing two states
    // checks both at once.
    static std::string State(Array& a) {
        std::string out;
        qztest::AppendStateOf("", a, out);
        return out;
    }
};

using RefusedTypedArrays = ::testing::Types<QZ_ARRAY_I<QZ_REALVARIABLE, QZ_REALVARIABLE>,
                                            QZ_ARRAY_II<QZ_REALVARIABLE, QZ_REALVARIABLE>,
                                            QZ_ARRAY_III<QZ_REALVARIABLE, QZ_REALVARIABLE>>;
TYPED_TEST_SUITE(RefusedTypedArrayCopy, RefusedTypedArrays);

TYPED_TEST(RefusedTypedArrayCopy, LeavesTheArrayAsItWas) {
    const std::int64_t live = Live();
    // `objects` allows n allocations through the budget; `bytes` allows n * 8 bytes above what is
    // live now.
    const std::pair<const char*, void (*)(long n)> refusals[] = {
        {"objects", [](long n) { qzhost::SetAllocationBudget(n); }},
        {"bytes", [](long n) { qzhost::SetAllocationLimit(qzhost::GetAllocStats().liveBytes + 8u * static_cast<std::uint64_t>(n)); }},
    };
    for (const auto& [what, refuseFrom] : refusals) {
        long refused = 0;
        // `refused` also rises after the attempt that succeeds, so the loop ends with `refused`
        // one past the first level at which b = a completed.
        for (bool done = false; !done; ++refused) {
            SCOPED_TRACE(std::string(what) + " refused from " + std::to_string(refused));
            TypeParam a, b;
            this->Fill(a, 1, 0.0);
            this->Fill(b, 2, 100.0);
            const std::string before = this->State(b);
            refuseFrom(refused);
            try {
                b = a;
                done = true;
            } catch (const std::bad_alloc&) {
            }
            // Refusal is lifted before State or the retry runs, since either of them may allocate.
            qzhost::SetAllocationBudget(-1);
            qzhost::SetAllocationLimit(0);
            if (!done) {
                // A throwing assignment must leave b exactly as its snapshot; the retry with
                // memory then has to make b equal to a.
                EXPECT_EQ(this->State(b), before);
                b = a;
            }
            EXPECT_EQ(this->State(b), this->State(a));
        }
        // With a value of at least 4, the levels 0, 1 and 2 each made the assignment throw, so the
        // rollback path was taken at least three times.
        EXPECT_GT(refused, 3) << what;
    }
    // Over all rounds of both kinds of refusal, every allocation was given back.
    EXPECT_EQ(Live(), live) << "leaked";
}

}  // namespace
