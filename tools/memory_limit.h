// The bound on what one run of the host program may allocate: a byte limit in
// the host's allocator, taken from the machine's memory or given with
// --memory-limit, and a narrower one while a domain is laid out. An
// allocation past the limit is refused: the pass that asked for it ends with
// a failure status, and the program reports the refusal, naming the limit,
// with exit code 2.
#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "host/qz_alloc.h"
#include "tools/process_limit.h"

namespace qztool {

inline constexpr std::uint64_t kMegabyte = 1024 * 1024;
// The default limit, never more than half the machine's memory: enough for a
// million nodes with every derivative, integral and equation (about 4 GB);
// larger runs give theirs with --memory-limit.
inline constexpr std::uint64_t kDefaultMemoryLimit = 8192 * kMegabyte;
// What laying out one domain may add: kLayoutMemory and kLayoutMemoryPerNode
// for each node the settings ask for (a million nodes take about 400 MB).
// A layout whose nodes the settings do not foretell (an estimate that
// overflows) is ended here rather than by the run's own limit.
inline constexpr std::uint64_t kLayoutMemory = 1024 * kMegabyte;
inline constexpr std::uint64_t kLayoutMemoryPerNode = 1024;
inline constexpr std::uint64_t LayoutMemory(std::uint64_t nodes) { return kLayoutMemory + kLayoutMemoryPerNode * nodes; }

// The machine's physical memory in bytes, or 0 when the system does not say.
std::uint64_t PhysicalMemory();
// The most the system lets the process map (its address-space limit,
// RLIMIT_AS) or hold as data (RLIMIT_DATA), whichever is less, in bytes; 0
// when neither is set (and on Windows, which has neither).
std::uint64_t ProcessMemoryLimit();
// kDefaultMemoryLimit, or half the machine's memory, or the process's own
// limit (at least a megabyte), whichever is least.
std::uint64_t DefaultMemoryLimit();
// The process's own limit that DefaultMemoryLimit takes, the lower of the two
// where both are set; nullopt where the default is less than both.
std::optional<ProcessLimit> DefaultMemoryLimitFrom();

// Reads the value of --memory-limit: whole megabytes from 1 up to the
// machine's memory. False, with a message, otherwise.
bool ParseMemoryLimit(const std::string& text, std::uint64_t& bytes, std::string& error);

// Sets the allocator's limit and notes the first allocation refused for it.
void InstallMemoryLimit(std::uint64_t bytes);
// The same with DefaultMemoryLimit, noting the process's own limit where it
// set it: a refusal then names that limit as the one to raise, which
// --memory-limit cannot raise.
void InstallDefaultMemoryLimit();
// The process's own limit where it set the limit in force, else nullopt.
std::optional<ProcessLimit> MemoryLimitFromProcess();
// Notes what the run needs of the process's own limits, as its size check
// counts it (ProcessNeedsFor), so that a refusal later in the run gives the
// figures to raise them to as well.
void NoteProcessNeeds(const ProcessNeeds& needs);

// What the run is doing under a narrower limit; null: the run itself.
inline const char* g_memoryLimitStage = nullptr;

// Whether an allocation has been refused for the limit.
bool MemoryLimitReached();
// Whether an allocation has been refused, for the limit or by the system
// (which had no more memory for the run below the limit).
bool MemoryRefused();
// The text of the first refusal: "refused: the run needs more memory than its
// limit of 2048 MB ..." (or the stage's own limit), with the way to raise
// that limit (--memory-limit, or the process's own limit); when none was
// refused for the limit but the system refused a block, "refused: the system
// has no more memory for the run, below its limit of 2048 MB ..." (without
// the limit where the block was refused before one was set); else empty.
// Where the process's own limit set the limit, either names that limit as
// the one to raise, with the figures noted by NoteProcessNeeds.
// The run is over then: this lifts the limit, so that the program can
// report it.
std::string MemoryLimitRefusal();
// The report of a pass that returned the failure `status`: "the structure
// pass of the distribution failed (status -1)", followed by the refusal when
// the memory limit or the system caused it.
std::string PassFailure(const char* pass, long status);

// Narrows the limit, while alive, to what is live now and `extra` more (never
// above the limit in force), for a `stage` such as "laying out the domain".
class MemoryLimitStage {
public:
    MemoryLimitStage(std::uint64_t extra, const char* stage)
        : m_limit(qzhost::AllocationLimit()), m_stage(g_memoryLimitStage) {
        const std::uint64_t narrowed = qzhost::GetAllocStats().liveBytes + extra;
        if (m_limit && m_limit <= narrowed) return;  // the run's own limit is the narrower
        qzhost::SetAllocationLimit(narrowed);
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
