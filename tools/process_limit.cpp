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
// dimensions allocates at its peak; a sixteenth leaves twice that. A
// sixty-fourth is below it, and so below what the least of a run takes.
constexpr std::uint64_t kAllocatorOverheadDivisor = 16;
constexpr std::uint64_t kLeastOverheadDivisor = 64;

#ifndef _WIN32
int Resource(ProcessLimit limit) { return limit == ProcessLimit::AddressSpace ? RLIMIT_AS : RLIMIT_DATA; }

// The hard limit, which only root raises; nullopt where it is not set.
std::optional<std::uint64_t> HardLimitBytes(ProcessLimit limit) {
    rlimit set{};
    if (getrlimit(Resource(limit), &set) != 0 || set.rlim_max == RLIM_INFINITY) return std::nullopt;
    return static_cast<std::uint64_t>(set.rlim_max);
}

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
#else
std::optional<std::uint64_t> HardLimitBytes(ProcessLimit) { return std::nullopt; }
#endif

constexpr ProcessLimit kLimits[] = {ProcessLimit::AddressSpace, ProcessLimit::Data};

std::uint64_t NeedOf(const ProcessNeeds& needs, ProcessLimit limit) {
    return limit == ProcessLimit::AddressSpace ? needs.addressSpace : needs.data;
}

// a + b, or the most a figure can be where that would wrap around.
std::uint64_t Sum(std::uint64_t a, std::uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }

// What the process holds against `limit` and `growth` more, where the limit
// is set and the system says what it holds; else 0.
std::uint64_t Needs(ProcessLimit limit, std::uint64_t growth) {
    const std::optional<std::uint64_t> holds = ProcessHolds(limit);
    if (!ProcessLimitBytes(limit) || !holds) return 0;
    return Sum(*holds, growth);
}

std::uint64_t MegabytesUp(std::uint64_t bytes) { return bytes / kMegabyte + (bytes % kMegabyte != 0 ? 1 : 0); }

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

ProcessNeeds ProcessNeedsFor(std::uint64_t growth) {
    const std::uint64_t taken = Sum(growth, growth / kAllocatorOverheadDivisor);
    return {Needs(ProcessLimit::AddressSpace, taken), Needs(ProcessLimit::Data, taken)};
}

bool ProcessLimitsRefuse(std::uint64_t least, ProcessLimit limit, std::uint64_t& floor) {
    bool refused = false;
    floor = 0;
    for (const ProcessLimit each : kLimits) {
        const std::uint64_t needs = Needs(each, Sum(least, least / kLeastOverheadDivisor));
        if (each == limit) floor = needs;
        if (needs > ProcessLimitBytes(each).value_or(UINT64_MAX)) refused = true;
    }
    return refused;
}

std::string RaiseProcessLimits(const ProcessNeeds& needs) {
    std::string limits, commands, hard;
    for (const ProcessLimit limit : kLimits) {
        const std::uint64_t bytes = NeedOf(needs, limit);
        if (!bytes || bytes <= ProcessLimitBytes(limit).value_or(UINT64_MAX)) continue;
        const std::uint64_t mb = MegabytesUp(bytes);
        const std::string figure = ProcessLimitName(limit) + " to at least " + std::to_string(mb) + " MB";
        const std::optional<std::uint64_t> hardLimit = HardLimitBytes(limit);
        if (hardLimit && mb > *hardLimit / kMegabyte) {
            // The command would fail ("cannot modify limit") for all but root.
            hard += (hard.empty() ? "" : " and ") + figure + ", past its hard limit of " +
                    std::to_string(*hardLimit / kMegabyte) +
                    " MB (the hard limit is the one to raise, as root or where it was set)";
            continue;
        }
        limits += (limits.empty() ? "" : " and ") + figure;
        commands += std::string(commands.empty() ? "" : "; ") + "ulimit " +
                    (limit == ProcessLimit::AddressSpace ? "-v " : "-d ") + std::to_string(mb * 1024);
    }
    if (limits.empty() && hard.empty()) return std::string();
    std::string raise = "raise " + limits;
    if (!commands.empty()) raise += " ('" + commands + "')";
    if (!hard.empty()) raise += (limits.empty() ? "" : ", and ") + hard;
    return raise;
}

}  // namespace qztool
