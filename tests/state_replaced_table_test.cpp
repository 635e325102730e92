// The host's table of containers whose state a copy through placeholders
// replaced, under many of them at once and on several threads: each copy
// is told once to the object it went into, never to another, whether the
// objects are asked or released first and in whatever order; and once all
// are asked or released the table holds no more than before. Objects that
// stand at a regular distance from each other, as objects of one size laid
// out by an allocator do, are found as any others, and the search for each
// begins a few slots from where it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstddef>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "framework/virtual.h"
#include "generic/generic_model.h"
#include "host/qz_container.h"
#include "host/qz_pointer_table.h"

namespace {

void CopyThroughPlaceholders(QZ_GENERICMODEL& to, QZ_GENERICMODEL& from) {
    QZ_Virtual<QZ_GENERICMODEL> mine, theirs;
    mine.SetCurrent(&to);
    theirs.SetCurrent(&from);
    mine = theirs;
    for (QZ_GENERICMODEL* object : {&to, &from}) object->SetParent(nullptr);
}

// Copies into `count` new models, then asks every other one (each told once)
// and releases all, in an order of `seed`. Returns the number of faults.
int CopyAskAndRelease(std::size_t count, unsigned seed) {
    int faults = 0;
    QZ_GENERICMODEL* source = GENERICMODELFactory();
    std::vector<QZ_GENERICMODEL*> copies(count);
    for (QZ_GENERICMODEL*& copy : copies) {
        copy = GENERICMODELFactory();
        CopyThroughPlaceholders(*copy, *source);
    }
    std::mt19937 order(seed);
    std::shuffle(copies.begin(), copies.end(), order);
    std::set<const QZ_GENERICMODEL*> asked;
    for (std::size_t i = 0; i < copies.size(); i += 2) {
        faults += !qzhost::TakeStateReplaced(*copies[i]);
        faults += qzhost::TakeStateReplaced(*copies[i]);
        asked.insert(copies[i]);
    }
    faults += qzhost::TakeStateReplaced(*source);
    // In another order, some asked before and some not.
    std::shuffle(copies.begin(), copies.end(), order);
    for (std::size_t i = 0; i < copies.size(); i += 3) {
        faults += qzhost::TakeStateReplaced(*copies[i]) == (asked.count(copies[i]) != 0);
        faults += qzhost::TakeStateReplaced(*copies[i]);
    }
    for (QZ_GENERICMODEL* copy : copies) copy->Release();
    source->Release();
    return faults;
}

TEST(StateReplacedTable, TellsEachCopyOnceAndForgetsReleasedObjects) {
    const std::size_t held = qzhost::StateReplacedHeld();
    for (const std::size_t count : {std::size_t{1}, std::size_t{17}, std::size_t{1000}}) {
        EXPECT_EQ(CopyAskAndRelease(count, static_cast<unsigned>(count)), 0) << count << " copies";
        EXPECT_EQ(qzhost::StateReplacedHeld(), held) << count << " copies";
    }
}

TEST(StateReplacedTable, KeepsItsCountOnSeveralThreads) {
    const std::size_t held = qzhost::StateReplacedHeld();
    std::vector<int> faults(4, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < faults.size(); ++t)
        threads.emplace_back([&faults, t] {
            for (unsigned round = 0; round < 5; ++round)
                faults[t] += CopyAskAndRelease(200, static_cast<unsigned>(t * 10 + round));
        });
    for (std::thread& thread : threads) thread.join();
    for (std::size_t t = 0; t < faults.size(); ++t) EXPECT_EQ(faults[t], 0) << "thread " << t;
    EXPECT_EQ(qzhost::StateReplacedHeld(), held);
}

// Addresses `stride` bytes apart from an address where an allocator could
// put them; never looked at.
std::vector<const void*> AtRegularDistances(std::size_t count, std::uintptr_t stride) {
    std::vector<const void*> addresses(count);
    for (std::size_t i = 0; i < count; ++i)
        addresses[i] = reinterpret_cast<const void*>(std::uintptr_t{0x7f3a5c000010} + i * stride);
    return addresses;
}

// Where each of `addresses`, added in order, stands past the slot its search
// begins at, in a table of `capacity` slots: the most and the mean.
struct Displacement {
    std::size_t most = 0;
    double mean = 0;
};
Displacement DisplacementIn(const std::vector<const void*>& addresses, std::size_t capacity) {
    std::vector<bool> taken(capacity, false);
    Displacement d;
    double total = 0;
    for (const void* address : addresses) {
        std::size_t steps = 0;
        std::size_t i = qzhost::PointerTable::Home(address, capacity);
        for (; taken[i]; i = (i + 1) & (capacity - 1)) ++steps;
        taken[i] = true;
        d.most = std::max(d.most, steps);
        total += static_cast<double>(steps);
    }
    d.mean = total / static_cast<double>(addresses.size());
    return d;
}

TEST(StateReplacedTable, FindsObjectsAtRegularDistancesInAFewSteps) {
    constexpr std::size_t kCount = 100000;
    constexpr std::size_t kCapacity = std::size_t{1} << 18;  // what the table grows to for them: at most half full
    for (const std::uintptr_t stride : {16u, 64u, 512u, 1024u, 3968u, 4096u, 14528u, 65536u, 1048576u}) {
        SCOPED_TRACE(::testing::Message() << "objects " << stride << " bytes apart");
        const std::vector<const void*> addresses = AtRegularDistances(kCount, stride);
        qzhost::PointerTable table;
        for (const void* address : addresses) table.Insert(address);
        table.Insert(addresses[kCount / 2]);
        EXPECT_EQ(table.Count(), kCount);
        // Between any two, a place where none stands.
        int faults = 0;
        for (std::size_t i = 0; i < kCount; ++i)
            faults += table.Erase(static_cast<const char*>(addresses[i]) + stride / 2);
        for (std::size_t i = 0; i < kCount; i += 2) faults += !table.Erase(addresses[i]) + table.Erase(addresses[i]);
        for (std::size_t i = 1; i < kCount; i += 2) faults += !table.Erase(addresses[i]);
        EXPECT_EQ(faults, 0);
        EXPECT_EQ(table.Count(), 0u);

        const Displacement d = DisplacementIn(addresses, kCapacity);
        EXPECT_LT(d.mean, 1.0);
        EXPECT_LE(d.most, 64u);
    }
}

}  // namespace
