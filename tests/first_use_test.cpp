// The library's statics built on first use: built once, by one of several
// concurrent first callers; a build that throws leaves the static unbuilt for
// the next call.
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

constinit QZ_FirstUse<Counted> concurrent;
constinit QZ_FirstUse<Counted> retried;

TEST(FirstUse, ConcurrentFirstCallsBuildOnceAndShareTheObject) {
    builds = 0;
    failuresLeft = 0;
    std::vector<Counted*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &qz::FirstUse<concurrent>(static_cast<int>(i) + 1); });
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
    EXPECT_THROW(qz::FirstUse<retried>(7), std::runtime_error);
    EXPECT_EQ(builds.load(), 0);
    Counted& c = qz::FirstUse<retried>(8);
    EXPECT_EQ(c.value, 8);
    EXPECT_EQ(builds.load(), 1);
}

}  // namespace
