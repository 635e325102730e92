// The library's statics built on first use: built by the first read of the
// holder, once, by one of several concurrent first callers; a build that
// throws leaves the static unbuilt for the next call.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "framework/first_use.h"

namespace {

std::atomic<int> builds{0};
std::atomic<int> failuresLeft{0};

struct Counted {
    explicit Counted(int v) : value(v) {
        if (failuresLeft.fetch_sub(1) > 0) throw std::runtime_error("refused");
        ++builds;
        // Long enough for the other first callers to arrive and wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    int value;
};

// The value each holder's build passes, changed by the tests between reads.
std::atomic<int> nextValue{1};

constinit QZ_FirstUse<Counted> concurrent{[]() -> Counted& { return qz::FirstUse<concurrent>(nextValue.load()); }};
constinit QZ_FirstUse<Counted> retried{[]() -> Counted& { return qz::FirstUse<retried>(nextValue.load()); }};
constinit QZ_FirstUse<Counted> readFirst{[]() -> Counted& { return qz::FirstUse<readFirst>(nextValue.load()); }};

// The holder's own accessor builds the value: a reader that only has the
// exported static, never a call of qz::FirstUse, gets the built value.
TEST(FirstUse, TheFirstReadOfTheHolderBuildsTheValue) {
    builds = 0;
    failuresLeft = 0;
    nextValue = 5;
    ASSERT_EQ(readFirst.guard.load(), 0);
    EXPECT_EQ(readFirst.Object().value, 5);
    EXPECT_EQ(builds.load(), 1);
    EXPECT_EQ(readFirst.guard.load(), 2);
    nextValue = 6;
    EXPECT_EQ(&readFirst.Object(), &qz::FirstUse<readFirst>(6));
    EXPECT_EQ(readFirst.Object().value, 5);
    EXPECT_EQ(builds.load(), 1);
}

TEST(FirstUse, ConcurrentFirstCallsBuildOnceAndShareTheObject) {
    builds = 0;
    failuresLeft = 0;
    nextValue = 1;
    std::vector<Counted*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // Half read the holder, half call qz::FirstUse with values of their own.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] {
            seen[i] = i % 2 ? &qz::FirstUse<concurrent>(static_cast<int>(i) + 1) : &concurrent.Object();
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(builds.load(), 1);
    for (Counted* p : seen) EXPECT_EQ(p, &concurrent.Object());
    // Later calls return it without building again, whatever they pass.
    EXPECT_EQ(&qz::FirstUse<concurrent>(99), &concurrent.Object());
    EXPECT_EQ(builds.load(), 1);
}

TEST(FirstUse, AFailedBuildIsTriedAgainOnTheNextCall) {
    builds = 0;
    failuresLeft = 1;
    nextValue = 7;
    EXPECT_THROW(retried.Object(), std::runtime_error);
    EXPECT_EQ(builds.load(), 0);
    EXPECT_EQ(retried.guard.load(), 0);
    nextValue = 8;
    Counted& c = retried.Object();
    EXPECT_EQ(c.value, 8);
    EXPECT_EQ(builds.load(), 1);
}

}  // namespace
