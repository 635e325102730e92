// The bound on what one run of the host program may allocate: a byte limit in
// the host's allocator, taken from the machine's memory or given with
// --memory-limit, and a narrower one while a domain is laid out. A run that
// asks for more ends with a message that names the limit and exit code 2,
// whatever the passes were doing.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

#include "host/qz_alloc.h"

namespace qztool {

inline constexpr std::uint64_t kMegabyte = 1024 * 1024;
// The default limit: enough for the largest layout the views allow (a million
// nodes with every derivative and integral and the equations: about 6 GB),
// and never more than half the machine's memory.
inline constexpr std::uint64_t kDefaultMemoryLimit = 8192 * kMegabyte;
// What laying out one domain may add: a million nodes take about 450 MB. A
// pass that reads a location before it is assigned can ask for far more
// nodes on its way to the layout it settles on; this ends it early.
inline constexpr std::uint64_t kLayoutMemory = 1024 * kMegabyte;

// The machine's physical memory in bytes, or 0 when the system does not say.
std::uint64_t PhysicalMemory();
// kDefaultMemoryLimit, or half the machine's memory when that is less.
std::uint64_t DefaultMemoryLimit();

// Reads the value of --memory-limit: whole megabytes from 1 up to the
// machine's memory. False, with a message, otherwise.
bool ParseMemoryLimit(const std::string& text, std::uint64_t& bytes, std::string& error);

// Sets the allocator's limit. An allocation past it prints the refusal for
// `program` on stderr and ends the process with exit code 2.
void InstallMemoryLimit(std::uint64_t bytes, const char* program);

// What the run was doing when the limit was reached; null: the run itself.
inline const char* g_memoryLimitStage = nullptr;

// The refusal's text: "refused: the run needs more memory than its limit of
// 2048 MB ..." (or the stage's own limit).
std::string MemoryLimitMessage(std::uint64_t bytes);

// Narrows the limit, while alive, to what is live now and `extra` more (never
// above the limit in force), for a `stage` such as "laying out the domain".
class MemoryLimitStage {
public:
    MemoryLimitStage(std::uint64_t extra, const char* stage)
        : m_limit(qzhost::AllocationLimit()), m_stage(g_memoryLimitStage) {
        const std::uint64_t narrowed = qzhost::GetAllocStats().liveBytes + extra;
        qzhost::SetAllocationLimit(m_limit ? std::min(m_limit, narrowed) : narrowed);
        g_memoryLimitStage = stage;
    }
    ~MemoryLimitStage() {
        qzhost::SetAllocationLimit(m_limit);
        g_memoryLimitStage = m_stage;
    }
    MemoryLimitStage(const MemoryLimitStage&) = delete;
    MemoryLimitStage& operator=(const MemoryLimitStage&) = delete;

private:
    std::uint64_t m_limit;
    const char* m_stage;
};

}  // namespace qztool
