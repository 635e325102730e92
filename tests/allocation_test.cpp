// Allocation: everything the library makes comes from the host allocator and
// goes back to it exactly once; a refusal makes nothing; the exported entries
// of each creatable type; and the library's operators serve the library alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "creatable_types.h"
#include "framework/lib_new.h"
#include "framework/typed_array.h"
#include "framework/virtual.h"
#include "generic/generic_model.h"
#include "host/qz_host.h"
#include "host/qz_platform.h"

namespace {

using qztest::Exports;
using qztest::kCreatableTypes;
using qztest::Lookup;
using qztest::Symbol;

// Each test of this fixture runs once per name in kCreatableTypes; SetUp looks up that type's
// exported entries, and a failed ASSERT there stops the test body before it can call a null entry.
class CreatableType : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        exports = Lookup(GetParam());
        ASSERT_NE(exports.factory, nullptr) << GetParam() << " has no factory";
        ASSERT_NE(exports.propertyInfo, nullptr);
        ASSERT_NE(exports.compatibility, nullptr);
        ASSERT_NE(exports.jacData, nullptr);
    }
    // Filled by Lookup in SetUp before every test body; a missing entry shows as a null member.
    Exports exports;
};

TEST_P(CreatableType, FactoryObjectGoesBackExactlyOnce) {
    const auto before = qzhost::GetAllocStats();
    QZ_ModelType* object = exports.factory();
    ASSERT_NE(object, nullptr);
    // Only at least one allocation is required, since a factory may also allocate for members
    // after the object itself.
    EXPECT_GE(qzhost::GetAllocStats().allocations - before.allocations, 1u);
    EXPECT_EQ(object->RefCount(), 1);
    object->Release();
    const auto after = qzhost::GetAllocStats();
    // live() must return to its earlier count: with a reference count of 1, the single Release has
    // to free the object and everything it allocated.
    EXPECT_EQ(after.live(), before.live());
}

TEST_P(CreatableType, TwoFactoryCallsGiveTwoInstancesRegisteredOnThemselves) {
    QZ_ModelType* a = exports.factory();
    QZ_ModelType* b = exports.factory();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->RefCount(), 1);
    EXPECT_EQ(b->RefCount(), 1);
    for (QZ_ModelType* m : {a, b}) {
        EXPECT_GT(m->PropertyCount(), 0);
        // Each property must point back at the instance that owns it, so two instances share no
        // registered property.
        for (int i = 0; i < m->PropertyCount(); ++i) EXPECT_EQ(m->Property(i)->RegisteredOn(), m);
    }
    a->Release();
    b->Release();
}

TEST_P(CreatableType, FactoryWithExhaustedAllocatorMakesNothing) {
    const auto before = qzhost::GetAllocStats();
    {
        // While this object lives, the host allocator refuses requests; its scope ends at the
        // closing brace, so the stats read afterwards come from a working allocator.
        qzhost::AllocationFailure exhausted;
        EXPECT_EQ(exports.factory(), nullptr);
    }
    const auto after = qzhost::GetAllocStats();
    EXPECT_EQ(after.allocations, before.allocations);
    // Exactly one refused request: the factory asks for its object first and, once refused, asks
    // for nothing more and returns null.
    EXPECT_EQ(after.refused - before.refused, 1u) << "one request, then nothing constructed";
}

TEST_P(CreatableType, PropertyInfoIsOneZeroSlot) {
    void* first = exports.propertyInfo();
    ASSERT_NE(first, nullptr);
    // Repeated calls must give the same address, one slot per type, whose first 8 bytes are zero.
    EXPECT_EQ(exports.propertyInfo(), first);
    const unsigned char zero[8] = {};
    EXPECT_EQ(std::memcmp(first, zero, sizeof zero), 0);
}

TEST_P(CreatableType, CompatibilityRecordReadsSixZeroZeroZero) {
    EXPECT_EQ(exports.compatibility[0], 6);
    EXPECT_EQ(exports.compatibility[1], 0);
    EXPECT_EQ(exports.compatibility[2], 0);
    EXPECT_EQ(exports.compatibility[3], 0);
}

// The type name becomes the test's name suffix, so each entry of kCreatableTypes needs to be a
// valid test-name identifier.
INSTANTIATE_TEST_SUITE_P(Exports, CreatableType, ::testing::ValuesIn(kCreatableTypes),
                         [](const auto& info) { return std::string(info.param); });

TEST(CreatableTypes, PropertyInfoSlotsDifferPerType) {
    std::set<void*> slots;
    int found = 0;
    for (const char* type : kCreatableTypes) {
        const Exports e = Lookup(type);
        // Types with no property-info entry are skipped and not counted; insert's second member is
        // false when a slot address was already seen.
        if (!e.propertyInfo) continue;
        ++found;
        EXPECT_TRUE(slots.insert(e.propertyInfo()).second) << type << " shares a slot";
    }
    EXPECT_GE(found, 1) << "GENERICMODEL at least is built";
}

TEST(CreatableTypes, DirectAndLookedUpEntriesAgree) {
    // Functions are compared by address, since the direct reference and the symbol lookup must
    // reach the same code.
    EXPECT_EQ(reinterpret_cast<void*>(&GENERICMODELFactory), Symbol("GENERICMODELFactory"));
    // A program that names exported data directly may hold its own copy of it
    // (a copy relocation), so compare what the two hold, not where they are.
    const void* lookedUp = Symbol("_CompatibilityGENERICMODEL");
    ASSERT_NE(lookedUp, nullptr);
    EXPECT_EQ(std::memcmp(_CompatibilityGENERICMODEL, lookedUp, sizeof _CompatibilityGENERICMODEL), 0);
    // The jac data array is expected to span exactly 224 bytes.
    EXPECT_EQ(sizeof _JacDataGENERICMODEL, 224u);
}

// ---- every kind of object the library makes ------------------------------------

struct Maker {
    const char* what;
    std::function<QZ_Type*()> make;
};

// The placeholders and arrays are statics, built once and kept across calls, so each lambda only
// makes a new object from them and the Makers list can be rebuilt for each test.
std::vector<Maker> Makers() {
    static QZ_Virtual<QZ_GENERICMODEL> modelPlaceholder;
    static QZ_Virtual<QZ_REALPARAMETER> paramPlaceholder;
    static QZ_Virtual<QZ_ARRAY_I<QZ_REALVARIABLE, QZ_REALVARIABLE>> arrayPlaceholder;
    static QZ_Virtual<QZ_ARRAY_III<QZ_REALVARIABLE, QZ_REALVARIABLE>> array3Placeholder;
    static QZ_ARRAY_I<QZ_REALPARAMETER, QZ_REALPARAMETER> params;
    static QZ_ARRAY_II<QZ_PARTIALDERIVATIVE, QZ_PARTIALDERIVATIVE> derivatives;
    static QZ_ARRAY_III<QZ_REALVARIABLE, QZ_REALVARIABLE> variables;
    static QZ_ARRAY_I<QZ_GENERICMODEL, QZ_GENERICMODEL> records;
    return {
        {"factory", [] { return static_cast<QZ_Type*>(GENERICMODELFactory()); }},
        {"model placeholder", [] { return modelPlaceholder.NewDefaultVirtual(); }},
        {"parameter placeholder", [] { return paramPlaceholder.NewDefaultVirtual(); }},
        {"array placeholder", [] { return arrayPlaceholder.NewDefaultVirtual(); }},
        {"three-key array placeholder", [] { return array3Placeholder.NewDefaultVirtual(); }},
        {"parameter element", [] { return params.NewElement(); }},
        {"derivative element", [] { return derivatives.NewElement(); }},
        {"variable element", [] { return variables.NewElement(); }},
        {"record element", [] { return records.NewElement(); }},
    };
}

TEST(LibraryObjects, ReleaseGivesTheMemoryBackExactlyOnce) {
    for (const Maker& m : Makers()) {
        SCOPED_TRACE(m.what);
        const auto before = qzhost::GetAllocStats();
        QZ_Type* object = m.make();
        ASSERT_NE(object, nullptr);
        const auto made = qzhost::GetAllocStats();
        EXPECT_GE(made.allocations - before.allocations, 1u);
        // Some makers hand back an object no one yet holds (count 0); one AddRef gives it the
        // single reference that the following Release drops.
        if (object->RefCount() == 0) object->AddRef();
        EXPECT_EQ(object->RefCount(), 1);
        object->Release();
        const auto after = qzhost::GetAllocStats();
        EXPECT_EQ(after.live(), before.live());
        // The number of frees must equal the number of allocations the maker made, so each block
        // goes back exactly once.
        EXPECT_EQ(after.releases - made.releases, made.allocations - before.allocations);
    }
}

TEST(LibraryObjects, ExhaustedAllocatorGivesNullAndOneRefusedRequest) {
    for (const Maker& m : Makers()) {
        SCOPED_TRACE(m.what);
        const auto before = qzhost::GetAllocStats();
        QZ_Type* object = nullptr;
        {
            qzhost::AllocationFailure exhausted;
            object = m.make();
        }
        EXPECT_EQ(object, nullptr);
        const auto after = qzhost::GetAllocStats();
        EXPECT_EQ(after.allocations, before.allocations);
        // Each maker issues one request and, once refused, returns null without trying again.
        EXPECT_EQ(after.refused - before.refused, 1u);
    }
}

TEST(LibraryObjects, RefusalAfterSomeAllocationsLeavesNothingBehind) {
    // The factory's object is its first request; members that allocate come
    // after. Whatever point the allocator gives out at, nothing leaks.
    for (long budget = 0; budget < 8; ++budget) {
        SCOPED_TRACE(budget);
        const auto before = qzhost::GetAllocStats();
        QZ_ModelType* m = nullptr;
        // A refusal past the object's own request may surface as std::bad_alloc instead of a null
        // result; both outcomes are accepted, and only the live count is checked.
        try {
            qzhost::AllocationFailure limited(budget);
            m = GENERICMODELFactory();
        } catch (const std::bad_alloc&) {
        }
        if (m) m->Release();
        EXPECT_EQ(qzhost::GetAllocStats().live(), before.live());
    }
}

// ---- qz::LibNew ----------------------------------------------------------------

struct ThrowsOnConstruction {
    // Counts destructor runs, and is reset by the test that reads it, so the count only reflects
    // that test.
    static inline int destroyed = 0;
    explicit ThrowsOnConstruction(int code) {
        // Any nonzero code throws before the body finishes, so a fully constructed object never
        // exists.
        if (code) throw std::invalid_argument("refused");
    }
    ~ThrowsOnConstruction() { ++destroyed; }
    char payload[48] = {};
};

TEST(LibNew, ThrowingConstructorGivesTheStorageBackOnce) {
    const auto before = qzhost::GetAllocStats();
    ThrowsOnConstruction::destroyed = 0;
    EXPECT_THROW(qz::LibNew<ThrowsOnConstruction>(1), std::invalid_argument);
    const auto after = qzhost::GetAllocStats();
    EXPECT_EQ(after.allocations - before.allocations, 1u);
    EXPECT_EQ(after.releases - before.releases, 1u);
    // The storage was taken and freed once, and no destructor ran, because construction never
    // completed.
    EXPECT_EQ(ThrowsOnConstruction::destroyed, 0);
}

TEST(LibNew, TakesFromTheHostAllocatorAndReturnsNullWhenRefused) {
    const auto before = qzhost::GetAllocStats();
    ThrowsOnConstruction* made = qz::LibNew<ThrowsOnConstruction>(0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(qzhost::GetAllocStats().allocations - before.allocations, 1u);
    // The object is torn down by hand and its storage handed to MyFree, pairing the host
    // allocation that LibNew made.
    made->~ThrowsOnConstruction();
    MyFree(made);
    {
        qzhost::AllocationFailure exhausted;
        // When refused, LibNew returns null before the constructor runs, so a code of 1 throws
        // nothing here.
        EXPECT_EQ(qz::LibNew<ThrowsOnConstruction>(1), nullptr) << "no constructor runs, so nothing throws";
    }
    EXPECT_EQ(qzhost::GetAllocStats().live(), before.live());
}

// ---- the library's operators stay the library's ---------------------------------

TEST(AllocationOperators, OtherModulesKeepTheirOwn) {
    const auto before = qzhost::GetAllocStats();
    auto* i = new int(5);
    auto* block = new char[4096];
    std::string text(1000, 'x');
    std::vector<double> values(1000, 1.0);
    auto shared = std::make_shared<std::string>(200, 'y');
    delete i;
    delete[] block;
    const auto after = qzhost::GetAllocStats();
    // text, values and shared are still alive here, yet allocations and releases are unchanged:
    // ordinary new and the standard containers never reach the host allocator.
    EXPECT_EQ(after.allocations, before.allocations);
    EXPECT_EQ(after.releases, before.releases);

    // The process's operator new is not the one in the model library.
    void* (*processNew)(std::size_t) = &::operator new;
    // ModulePath names the loaded file that holds the address taken for ::operator new; it must be
    // found and must not be the model library.
    const std::string module = qzhost::ModulePath(reinterpret_cast<const void*>(processNew));
    ASSERT_FALSE(module.empty());
    EXPECT_EQ(module.find("libqzmodels"), std::string::npos) << module;
}

}  // namespace
