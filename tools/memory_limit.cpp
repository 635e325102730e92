#include "tools/memory_limit.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "host/qz_alloc.h"
#include "tools/memory_refusals.h"

namespace qztool {

namespace {

// The first refusal: the limit in force and what the run was doing. Noted
// inside the allocator, so nothing here allocates.
struct Refusal {
    bool happened = false;
    std::uint64_t limit = 0;
    const char* stage = nullptr;
};
Refusal g_refusal;
// The limit installed, the process's own limit where it set it, and the
// allocator's counts by then.
std::uint64_t g_installedLimit = 0;
std::optional<ProcessLimit> g_limitFromProcess;
ProcessNeeds g_processNeeds;
qzhost::AllocStats g_installed;

// Whether a block was refused since the limit was installed: read where none
// was refused for the limit, the system's refusal (or the failure budget's,
// which stands for it).
bool SystemRefused() { return MemoryRefusedSince(g_installed); }

void OnLimit(std::uint64_t limit, std::size_t /*size*/) {
    if (g_refusal.happened) return;
    g_refusal = {true, limit, g_memoryLimitStage};
}

}  // namespace

std::uint64_t PhysicalMemory() {
#ifdef _WIN32
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? static_cast<std::uint64_t>(status.ullTotalPhys) : 0;
#else
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) : 0;
#endif
}

namespace {

// The lower of the process's own limits, with its bytes (0: neither is set).
std::pair<std::optional<ProcessLimit>, std::uint64_t> LowerProcessLimit() {
    std::pair<std::optional<ProcessLimit>, std::uint64_t> lower{std::nullopt, 0};
    for (const ProcessLimit limit : {ProcessLimit::AddressSpace, ProcessLimit::Data}) {
        const std::optional<std::uint64_t> bytes = ProcessLimitBytes(limit);
        if (bytes && (!lower.first || *bytes < lower.second)) lower = {limit, *bytes};
    }
    return lower;
}

// The default without the process's own limits.
std::uint64_t MachineMemoryLimit() {
    const std::uint64_t half = PhysicalMemory() / 2;
    return half >= kMegabyte && half < kDefaultMemoryLimit ? half : kDefaultMemoryLimit;
}

}  // namespace

std::uint64_t ProcessMemoryLimit() { return LowerProcessLimit().second; }

std::optional<ProcessLimit> DefaultMemoryLimitFrom() {
    const auto [limit, bytes] = LowerProcessLimit();
    return limit && bytes < MachineMemoryLimit() ? limit : std::nullopt;
}

std::uint64_t DefaultMemoryLimit() {
    // A process that the system holds to less (ulimit -v, ulimit -d) is
    // refused by the size check before its passes, not by the system in them.
    const std::uint64_t process = ProcessMemoryLimit();
    return DefaultMemoryLimitFrom() ? std::max(process, kMegabyte) : MachineMemoryLimit();
}

bool ParseMemoryLimit(const std::string& text, std::uint64_t& bytes, std::string& error) {
    const std::uint64_t physical = PhysicalMemory();
    const std::uint64_t most = physical >= kMegabyte ? physical / kMegabyte : UINT64_MAX / kMegabyte;
    errno = 0;
    char* end = nullptr;
    const unsigned long long mb = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0 || mb < 1 || mb > most) {
        error = "--memory-limit takes whole megabytes from 1 to " + std::to_string(most) +
                " (the machine's memory), got '" + text + "'";
        return false;
    }
    bytes = mb * kMegabyte;
    return true;
}

void InstallMemoryLimit(std::uint64_t bytes) {
    g_refusal = {};
    g_installedLimit = bytes;
    g_limitFromProcess.reset();
    g_processNeeds = {};
    g_installed = qzhost::GetAllocStats();
    qzhost::SetAllocationLimitHandler(&OnLimit);
    qzhost::SetAllocationLimit(bytes);
}

void InstallDefaultMemoryLimit() {
    InstallMemoryLimit(DefaultMemoryLimit());
    g_limitFromProcess = DefaultMemoryLimitFrom();
}

std::optional<ProcessLimit> MemoryLimitFromProcess() { return g_limitFromProcess; }

void NoteProcessNeeds(const ProcessNeeds& needs) { g_processNeeds = needs; }

bool MemoryLimitReached() { return g_refusal.happened; }

bool MemoryRefused() { return g_refusal.happened || SystemRefused(); }

namespace {

// ", and that limit is the process's own: raise the process's address-space
// limit ('ulimit -v') to at least 258 MB ('ulimit -v 264192')" where the run
// noted the figures; else ", the process's address-space limit ('ulimit
// -v'), which is the one to raise".
std::string ProcessLimitToRaise(ProcessLimit limit) {
    const std::string raise = RaiseProcessLimits(g_processNeeds);
    if (!raise.empty()) return ", and that limit is the process's own: " + raise;
    return ", " + ProcessLimitName(limit) + ", which is the one to raise";
}

}  // namespace

std::string MemoryLimitRefusal() {
    if (!g_refusal.happened) {
        if (!SystemRefused()) return std::string();
        qzhost::SetAllocationLimit(0);
        std::string refusal = "refused: the system has no more memory for the run";
        // Refused before the limit was set (as the model library was
        // loaded): there is no limit to name.
        if (g_installedLimit) refusal += ", below its limit of " + std::to_string(g_installedLimit / kMegabyte) + " MB";
        if (g_limitFromProcess) return refusal + ProcessLimitToRaise(*g_limitFromProcess);
        return refusal + " (the machine's memory, or what the process's own limits allow, is spent)";
    }
    qzhost::SetAllocationLimit(0);
    const std::string limit = std::to_string(g_refusal.limit / kMegabyte) + " MB";
    if (g_refusal.stage)
        return std::string("refused: ") + g_refusal.stage + " needs more memory than its limit of " + limit +
               " (the layout the settings ask for needs less)";
    if (g_limitFromProcess)
        return "refused: the run needs more memory than its limit of " + limit +
               ProcessLimitToRaise(*g_limitFromProcess);
    return "refused: the run needs more memory than its limit of " + limit +
           " (set it with 'qzhostprog --memory-limit MB COMMAND ...')";
}

std::string PassFailure(const char* pass, long status) {
    const std::string refusal = MemoryLimitRefusal();  // first: it lifts the limit
    return std::string(pass) + " failed (status " + std::to_string(status) + ")" + (refusal.empty() ? "" : ": " + refusal);
}

}  // namespace qztool
