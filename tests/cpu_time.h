// The processor time that the process takes, all its threads together: the
// bound on how much work a test may do. A busy machine makes the process
// wait for a processor, which takes time by the clock but none of this, so
// that only work done past the bound fails the test.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#else
#include <time.h>
#endif

namespace qztest {

// The processor time that the process has taken so far, in seconds.
inline double ProcessCpuSeconds() {
#ifdef _WIN32
    // Not std::clock, which counts the time since the process started there.
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    const auto ticks = [](const FILETIME& t) {  // of 100 ns
        return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;
#else
    timespec taken{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &taken);
    return static_cast<double>(taken.tv_sec) + static_cast<double>(taken.tv_nsec) / 1e9;
#endif
}

// The processor time that the process has taken since it was made.
class CpuTime {
public:
    double Seconds() const { return ProcessCpuSeconds() - m_start; }

private:
    double m_start = ProcessCpuSeconds();
};

}  // namespace qztest
