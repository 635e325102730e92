// The host's table of containers whose state a copy through placeholders
// replaced, under many of them at once and on several threads: each copy
// is told once to the object it went into, never to another, whether the
// objects are asked or released first and in whatever order; and once all
// are asked or released the table holds no more than before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "framework/virtual.h"
#include "generic/generic_model.h"
#include "host/qz_container.h"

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

}  // namespace
