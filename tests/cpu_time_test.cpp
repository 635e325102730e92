// The processor time that bounds the work of a test counts none of the time
// that the process waits, as it waits for a processor on a busy machine: a
// bound on it fails for work done, never for load.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/cpu_time.h"

namespace {

TEST(ProcessCpuTime, CountsNoTimeSpentWaiting) {
    const qztest::CpuTime cpu;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_LT(cpu.Seconds(), 0.25);
}

}  // namespace
