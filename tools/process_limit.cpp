#include "tools/process_limit.h"

#include <cstdlib>

#include "tools/memory_limit.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace qztool {
namespace {

// What the system's allocator maps beyond the bytes it hands out (as the
// host's allocator counts them): a header for every block, the pages that
// round a large block up, and the room that freed blocks leave between
// those still held. Measured at 2 to 3% of what a run of one, two or three
// dimensions allocates at its peak; a sixteenth leaves twice that.
constexpr std::uint64_t kAllocatorOverheadDivisor = 16;

#ifndef _WIN32
int Resource(ProcessLimit limit) { return limit == ProcessLimit::AddressSpace ? RLIMIT_AS : RLIMIT_DATA; }

// The pages of /proc/self/statm: its fields "size resident shared text lib
// data dt", of which size is every mapping and data the heap, the private
// writable mappings and the stack. Read into a buffer of its own, without an
// allocation: the run it is asked for has no memory to spare.
std::optional<std::uint64_t> StatmPages(int field) {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char text[256];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0) return std::nullopt;
    text[got] = '\0';
    const char* at = text;
    for (int k = 0;; ++k) {
        char* end = nullptr;
        const unsigned long long pages = std::strtoull(at, &end, 10);
        if (end == at) return std::nullopt;
        if (k == field) return pages;
        at = end;
    }
}
#endif

}  // namespace

std::optional<std::uint64_t> ProcessLimitBytes(ProcessLimit limit) {
#ifdef _WIN32
    (void)limit;
    return std::nullopt;
#else
    rlimit set{};
    if (getrlimit(Resource(limit), &set) != 0 || set.rlim_cur == RLIM_INFINITY) return std::nullopt;
    return static_cast<std::uint64_t>(set.rlim_cur);
#endif
}

std::optional<std::uint64_t> ProcessHolds(ProcessLimit limit) {
#ifdef _WIN32
    (void)limit;
    return std::nullopt;
#else
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    const std::optional<std::uint64_t> pages = StatmPages(limit == ProcessLimit::AddressSpace ? 0 : 5);
    if (!pages || pageSize <= 0) return std::nullopt;
    return *pages * static_cast<std::uint64_t>(pageSize);
#endif
}

std::string ProcessLimitName(ProcessLimit limit) {
    return limit == ProcessLimit::AddressSpace ? "the process's address-space limit ('ulimit -v')"
                                               : "the process's data limit ('ulimit -d')";
}

std::string RaiseProcessLimits(std::uint64_t growth) {
    const std::uint64_t taken = growth + growth / kAllocatorOverheadDivisor;
    std::string limits, commands;
    for (const ProcessLimit limit : {ProcessLimit::AddressSpace, ProcessLimit::Data}) {
        const std::optional<std::uint64_t> set = ProcessLimitBytes(limit);
        const std::optional<std::uint64_t> holds = ProcessHolds(limit);
        if (!set || !holds) continue;
        const std::uint64_t needs = *holds + taken;
        if (needs <= *set) continue;
        const std::uint64_t mb = needs / kMegabyte + (needs % kMegabyte != 0 ? 1 : 0);
        const std::string command =
            std::string("ulimit ") + (limit == ProcessLimit::AddressSpace ? "-v " : "-d ") + std::to_string(mb * 1024);
        limits += (limits.empty() ? "" : " and ") + ProcessLimitName(limit) + " to at least " + std::to_string(mb) +
                  " MB";
        commands += (commands.empty() ? "'" : "; ") + command;
    }
    return limits.empty() ? std::string() : "raise " + limits + " (" + commands + "')";
}

}  // namespace qztool
