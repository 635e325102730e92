// References and placeholders: the type name each one gives the host, copies
// that keep the link, and default objects made on request.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "distribution2d/distribution2d.h"
#include "distribution3d/distribution3d.h"
#include "framework/external.h"
#include "framework/typed_array.h"
#include "framework/virtual.h"
#include "generic/control_port.h"
#include "generic/generic_model.h"
#include "host/qz_host.h"

namespace {

// A parameter type of the library without an id of its own.
class LibraryRealParam : public QZ_REALPARAMETER {
public:
    // Declares no QZ_ContainerId of its own, so T::QZ_ContainerId resolves to the inherited one;
    // the TypeNames list pairs it with QZ_REALPARAMETER's id.
    explicit LibraryRealParam(bool init = true) : QZ_REALPARAMETER(init) {}
};

// Generated-shape types whose construction can be watched or made to fail.
struct Watch {
    // Counts finished constructions of both watched types; it is static and shared, so each test
    // that reads it resets it first.
    static inline int constructed = 0;
    // Makes both watched constructors throw before they count; a test that sets it must clear it,
    // or every later construction of these types throws too.
    static inline bool fail = false;
};
class WatchedModel : public QZ_ModelType {
public:
    // Stores its arguments so DefaultObjectOfEachKind can check that NewDefaultVirtual constructs
    // with construct true and no owner.
    explicit WatchedModel(bool construct = true, QZ_Container* owner = nullptr) {
        if (Watch::fail) throw std::runtime_error("model constructor failed");
        ++Watch::constructed;
        seenConstruct = construct;
        seenOwner = owner;
    }
    static const char* QZ_ContainerId() { return "Model WATCHED\tV12"; }
    QZ_LIBRARY_ALLOCATION  // as a class of the library would release
    bool seenConstruct = false;
    // Starts as a non-null sentinel, so the later nullptr check passes only if the constructor
    // stored the owner it was given.
    QZ_Container* seenOwner = reinterpret_cast<QZ_Container*>(1);
};
class WatchedParam : public QZ_INTEGERPARAMETER {
public:
    // The throw comes before the increment, so a failed construction is never counted.
    explicit WatchedParam(bool init = true) : QZ_INTEGERPARAMETER(init) {
        if (Watch::fail) throw std::runtime_error("parameter constructor failed");
        ++Watch::constructed;
    }
    QZ_LIBRARY_ALLOCATION
};

// What each kind of T names: its own type id for a generated type, the host
// class's id for a parameter, the array id for every array.
template <class T, const char* (*Id)()>
struct Named {
    using Type = T;
    // Returns the id picked in the type list rather than T's own, so LibraryRealParam and the
    // arrays are checked against the id they should report.
    static const char* Expected() { return Id(); }
};
template <class T>
class TypeNames : public ::testing::Test {};
using NamedTypes = ::testing::Types<
    Named<QZ_GENERICMODEL, &QZ_GENERICMODEL::QZ_ContainerId>, Named<QZ_CONTROLPORT, &QZ_CONTROLPORT::QZ_ContainerId>,
    Named<QZ_REALPARAMETER, &QZ_REALPARAMETER::QZ_ContainerId>, Named<LibraryRealParam, &QZ_REALPARAMETER::QZ_ContainerId>,
    Named<QZ_INTEGERPARAMETER, &QZ_INTEGERPARAMETER::QZ_ContainerId>,
    Named<QZ_STRINGPARAMETER, &QZ_STRINGPARAMETER::QZ_ContainerId>,
    Named<QZ_ARRAY_I<QZ_REALVARIABLE, QZ_REALVARIABLE>, &QZ_Matrix::QZ_ContainerId>,
    Named<QZ_ARRAY_I<QZ_GENERICMODEL, QZ_GENERICMODEL>, &QZ_Matrix::QZ_ContainerId>,
    Named<QZ_ARRAY_II<QZ_PARTIALDERIVATIVE, QZ_PARTIALDERIVATIVE>, &QZ_Matrix::QZ_ContainerId>,
    Named<QZ_ARRAY_III<QZ_REALVARIABLE, QZ_REALVARIABLE>, &QZ_Matrix::QZ_ContainerId>,
    Named<QZ_DISTRIBUTION2D, &QZ_DISTRIBUTION2D::QZ_ContainerId>,
    Named<QZ_DISTRIBUTION3D, &QZ_DISTRIBUTION3D::QZ_ContainerId>>;
TYPED_TEST_SUITE(TypeNames, NamedTypes);

TYPED_TEST(TypeNames, ReferenceAndPlaceholderGiveTheSamePointer) {
    using T = typename TypeParam::Type;
    QZ_External<T> reference;
    QZ_Virtual<T> placeholder;
    EXPECT_EQ(reference.ExternalTypeName(), TypeParam::Expected());
    EXPECT_EQ(placeholder.VirtualBaseType(), TypeParam::Expected());
    // For LibraryRealParam and the array types this holds only because T::QZ_ContainerId names the
    // inherited static.
    EXPECT_EQ(reference.ExternalTypeName(), T::QZ_ContainerId());
}

TEST(TypeNames, GeneratedIdsAreTheTypeIds) {
    // Compares the text rather than pointers; the third check shows two generated types do not
    // share an id.
    EXPECT_STREQ(QZ_External<QZ_GENERICMODEL>().ExternalTypeName(), "Model GENERICMODEL\tV12");
    EXPECT_STREQ(QZ_Virtual<QZ_CONTROLPORT>().VirtualBaseType(), "Port CONTROLPORT\tV12");
    EXPECT_STRNE(QZ_External<QZ_GENERICMODEL>().ExternalTypeName(), QZ_External<QZ_CONTROLPORT>().ExternalTypeName());
}

// ---- references --------------------------------------------------------------

class Linked : public ::testing::Test {
protected:
    // An ASSERT failing here skips the test body; TearDown still runs.
    void SetUp() override {
        model = GENERICMODELFactory();
        ASSERT_NE(model, nullptr);
        ASSERT_TRUE(source.Link(model));
    }
    void TearDown() override {
        // The factory's reference is given back only if a model was made.
        if (model) model->Release();
    }
    QZ_GENERICMODEL* model = nullptr;
    QZ_External<QZ_GENERICMODEL> source;
};

TEST_F(Linked, DereferenceYieldsTheLinkedObject) { EXPECT_EQ(&*source, model); }

TEST_F(Linked, MoveAndCopyConstructionKeepTheSourceLinked) {
    QZ_External<QZ_GENERICMODEL> copied(source);
    QZ_External<QZ_GENERICMODEL> moved(std::move(source));
    EXPECT_EQ(&*copied, model);
    EXPECT_EQ(&*moved, model);
    // A moved-from reference stays linked, so code may keep using the source after a move.
    EXPECT_EQ(&*source, model) << "moving copies";
}

TEST_F(Linked, MoveAndCopyAssignmentKeepTheSourceLinked) {
    QZ_External<QZ_GENERICMODEL> copied, moved;
    // Both assignments return the assigned object itself.
    EXPECT_EQ(&(copied = source), &copied);
    EXPECT_EQ(&(moved = std::move(source)), &moved);
    EXPECT_EQ(&*copied, model);
    EXPECT_EQ(&*moved, model);
    EXPECT_EQ(&*source, model) << "moving copies";
}

TEST_F(Linked, HostRefusesALinkToAnotherType) {
    QZ_External<QZ_CONTROLPORT> port;
    // A refused Link returns false and leaves the link null rather than pointing at the wrong
    // type.
    EXPECT_FALSE(port.Link(model));
    EXPECT_EQ(port.ExternalLink(), nullptr);
}

// ---- placeholders ------------------------------------------------------------

TEST(Placeholder, StartsAsAStringParameterWithItsDefaults) {
    QZ_Virtual<QZ_GENERICMODEL> placeholder;
    EXPECT_TRUE(placeholder.AttributesInitialized());
    EXPECT_EQ(placeholder.VirtualLink(), nullptr);
    QZ_STRINGPARAMETER plain(true);
    // The default value is compared as text with a fresh initialised string parameter.
    EXPECT_STREQ(placeholder.v(), plain.v());
}

TEST(Placeholder, DefaultObjectsAreDistinctNewAndUnreferenced) {
    // The live count taken here must match at the end, which shows both default objects are freed.
    const std::int64_t start = qzhost::GetAllocStats().live();
    QZ_Virtual<QZ_GENERICMODEL> placeholder;
    placeholder.SetUserValue(QZ_Value("M1", 0u));
    QZ_Type* first = placeholder.NewDefaultVirtual();
    QZ_Type* second = placeholder.NewDefaultVirtual();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Each object comes back unreferenced; the AddRef and Release pair below takes each to one and
    // back to zero, which the final live count shows frees it.
    EXPECT_EQ(first->RefCount(), 0);
    EXPECT_EQ(second->RefCount(), 0);
    EXPECT_EQ(placeholder.VirtualLink(), nullptr) << "the host decides what becomes current";
    EXPECT_STREQ(placeholder.v(), "M1");
    auto* model = dynamic_cast<QZ_GENERICMODEL*>(first);
    ASSERT_NE(model, nullptr);
    // The generic model's four properties, in this order, each registered on the model itself.
    const char* names[] = {"USERNOTES", "COMPONENTLIST", "INPUTSIGNAL", "OUTPUTSIGNAL"};
    ASSERT_EQ(model->PropertyCount(), 4);
    for (int i = 0; i < model->PropertyCount(); ++i) {
        EXPECT_STREQ(model->Property(i)->Name(), names[i]);
        EXPECT_EQ(model->Property(i)->RegisteredOn(), model);
    }
    for (QZ_Type* o : {first, second}) {
        o->AddRef();
        o->Release();
    }
    EXPECT_EQ(qzhost::GetAllocStats().live(), start);
}

TEST(Placeholder, DefaultObjectOfEachKind) {
    // The counter is shared with other tests, so it is reset before counting.
    Watch::constructed = 0;
    QZ_Virtual<WatchedModel> models;
    QZ_Type* m = models.NewDefaultVirtual();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(static_cast<WatchedModel*>(m)->seenConstruct);
    EXPECT_EQ(static_cast<WatchedModel*>(m)->seenOwner, nullptr);

    QZ_Virtual<WatchedParam> params;
    QZ_Type* p = params.NewDefaultVirtual();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(static_cast<WatchedParam*>(p)->AttributesInitialized()) << "made as T(true)";

    QZ_Virtual<QZ_ARRAY_I<QZ_REALVARIABLE, QZ_REALVARIABLE>> arrays;
    QZ_Type* a = arrays.NewDefaultVirtual();
    ASSERT_NE((dynamic_cast<QZ_ARRAY_I<QZ_REALVARIABLE, QZ_REALVARIABLE>*>(a)), nullptr);
    EXPECT_EQ(static_cast<QZ_Matrix*>(a)->ElementVector().Elements(), 0);
    // Two, from the model and the parameter; the array type is not watched.
    EXPECT_EQ(Watch::constructed, 2);
    for (QZ_Type* o : {m, p, a}) {
        o->AddRef();
        o->Release();
    }
}

TEST(Placeholder, ExhaustedAllocatorRunsNoConstructor) {
    QZ_Virtual<WatchedModel> models;
    QZ_Virtual<WatchedParam> params;
    QZ_Virtual<QZ_GENERICMODEL> generic;
    QZ_Virtual<QZ_ARRAY_III<QZ_REALVARIABLE, QZ_REALVARIABLE>> arrays;
    // Reset after the placeholders exist, so only the calls inside the refusing scope are counted.
    Watch::constructed = 0;
    const auto before = qzhost::GetAllocStats();
    {
        // The host refuses allocations only until this object leaves scope at the closing brace.
        qzhost::AllocationFailure exhausted;
        EXPECT_EQ(models.NewDefaultVirtual(), nullptr);
        EXPECT_EQ(params.NewDefaultVirtual(), nullptr);
        EXPECT_EQ(generic.NewDefaultVirtual(), nullptr);
        EXPECT_EQ(arrays.NewDefaultVirtual(), nullptr);
    }
    const auto after = qzhost::GetAllocStats();
    EXPECT_EQ(Watch::constructed, 0);
    EXPECT_EQ(after.allocations, before.allocations);
    // One refusal per call, four in all, while the allocation count stays unchanged.
    EXPECT_EQ(after.refused - before.refused, 4u);
}

TEST(Placeholder, ThrowingConstructorGivesTheStorageBackOnce) {
    QZ_Virtual<WatchedModel> models;
    QZ_Virtual<WatchedParam> params;
    const auto before = qzhost::GetAllocStats();
    Watch::fail = true;
    EXPECT_THROW(models.NewDefaultVirtual(), std::runtime_error);
    EXPECT_THROW(params.NewDefaultVirtual(), std::runtime_error);
    // Cleared straight after the throwing calls, before anything else constructs a watched type.
    Watch::fail = false;
    const auto after = qzhost::GetAllocStats();
    // Each failing call allocates once and releases once, so the storage is given back exactly
    // once.
    EXPECT_EQ(after.allocations - before.allocations, 2u);
    EXPECT_EQ(after.releases - before.releases, 2u);
}

// Each placeholder keeps a current object of its own, parented to it, that
// takes the state of the source's: the one it has, or one made for it.
TEST(Placeholder, AssignmentGivesEachItsOwnCurrentObject) {
    QZ_Virtual<QZ_GENERICMODEL> a, b, c, none;
    // a and c get current objects of their own first, so the assignments below can show whether an
    // existing one is kept or replaced.
    ASSERT_TRUE(a.MakeDefaultCurrent());
    ASSERT_TRUE(c.MakeDefaultCurrent());
    QZ_Type* const own[] = {a.VirtualLink(), c.VirtualLink()};
    ASSERT_EQ((*a).USERNOTES.SetUserValue(QZ_Value("from a", 0u)), 0);
    a.SetUserValue(QZ_Value("M1", 0u));
    EXPECT_EQ(&(b = a), &b);
    EXPECT_EQ(&(c = std::move(a)), &c);
    // Assigning a to itself through a reference must leave its current object and state in place.
    QZ_Virtual<QZ_GENERICMODEL>& itself = a;
    EXPECT_EQ(&(a = itself), &a);
    // a was moved from, yet it keeps its own object: moving copies state and never hands the
    // object over.
    EXPECT_EQ(a.VirtualLink(), own[0]) << "moving copies";
    EXPECT_EQ(c.VirtualLink(), own[1]);
    ASSERT_NE(b.VirtualLink(), nullptr);
    // b had no current object, so assignment made it a new one rather than sharing a's.
    EXPECT_NE(b.VirtualLink(), own[0]);
    for (QZ_Virtual<QZ_GENERICMODEL>* p : {&a, &b, &c}) {
        EXPECT_EQ(p->VirtualLink()->Parent(), p);
        EXPECT_EQ(p->VirtualLink()->RefCount(), 1);
        EXPECT_STREQ(p->v(), "M1");
        EXPECT_STREQ((**p).USERNOTES.v(), "from a");
        EXPECT_TRUE((**p).USERNOTES.IsUserGiven());
    }
    (*b).USERNOTES.SetUserValue(QZ_Value("b's own", 0u));
    EXPECT_STREQ((*a).USERNOTES.v(), "from a");
    c = none;  // nothing to take: it keeps the one it has
    EXPECT_EQ(c.VirtualLink(), own[1]);
    EXPECT_STREQ((*c).USERNOTES.v(), "from a");
}

// Without memory for a current object of its own, the placeholder says so
// and holds none; with memory, the same assignment makes one.
TEST(Placeholder, AssignmentRefusedMemoryThrowsAndHoldsNothing) {
    QZ_Virtual<QZ_GENERICMODEL> from, to;
    ASSERT_TRUE(from.MakeDefaultCurrent());
    {
        qzhost::AllocationFailure exhausted;
        // The refused allocation surfaces as std::bad_alloc, and to is left without a current
        // object rather than half-assigned.
        EXPECT_THROW(to = from, std::bad_alloc);
    }
    EXPECT_EQ(to.VirtualLink(), nullptr);
    to = from;
    ASSERT_NE(to.VirtualLink(), nullptr);
    // Once memory is available, the same assignment succeeds and gives to an object distinct from
    // from's.
    EXPECT_NE(to.VirtualLink(), from.VirtualLink());
}

// Wrappers made with new take their storage from the host allocator, two allocations here; the
// reference is freed through Release after an AddRef, the placeholder through delete, and the live
// count returns to where it started.
TEST(Wrappers, HeapInstancesGoBackToTheHostAllocator) {
    const auto before = qzhost::GetAllocStats();
    auto* reference = new QZ_External<QZ_GENERICMODEL>();
    auto* placeholder = new QZ_Virtual<QZ_ARRAY_II<QZ_REALVARIABLE, QZ_REALVARIABLE>>();
    EXPECT_EQ(qzhost::GetAllocStats().allocations - before.allocations, 2u);
    reference->AddRef();
    reference->Release();
    delete placeholder;
    EXPECT_EQ(qzhost::GetAllocStats().live(), before.live());
}

}  // namespace
