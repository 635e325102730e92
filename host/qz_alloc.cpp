#include "host/qz_alloc.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {
std::atomic<std::uint64_t> g_allocations{0};
std::atomic<std::uint64_t> g_releases{0};
std::atomic<std::uint64_t> g_refused{0};
std::atomic<long> g_budget{-1};
std::atomic<std::uint64_t> g_liveBytes{0};
std::atomic<std::uint64_t> g_peakBytes{0};
std::atomic<std::uint64_t> g_limit{0};
std::atomic<qzhost::AllocationLimitHandler> g_onLimit{nullptr};

// Each block starts with a header that holds its size, so that a release
// knows how many bytes it gives back; the header keeps malloc's alignment.
constexpr std::size_t kHeader = alignof(std::max_align_t) > sizeof(std::size_t) ? alignof(std::max_align_t)
                                                                                 : sizeof(std::size_t);

bool TakeFromBudget() {
    long budget = g_budget.load(std::memory_order_relaxed);
    while (budget >= 0) {
        if (budget == 0) return false;
        if (g_budget.compare_exchange_weak(budget, budget - 1)) return true;
    }
    return true;
}

// Adds `size` to the live bytes unless that passes the limit.
bool TakeBytes(std::size_t size) {
    const std::uint64_t limit = g_limit.load(std::memory_order_relaxed);
    std::uint64_t live = g_liveBytes.load(std::memory_order_relaxed);
    do {
        if (limit != 0 && (size > limit || live > limit - size)) return false;
    } while (!g_liveBytes.compare_exchange_weak(live, live + size, std::memory_order_relaxed));
    std::uint64_t peak = g_peakBytes.load(std::memory_order_relaxed);
    while (live + size > peak && !g_peakBytes.compare_exchange_weak(peak, live + size, std::memory_order_relaxed)) {
    }
    return true;
}

void* Refuse() {
    g_refused.fetch_add(1, std::memory_order_relaxed);
    return nullptr;
}
}  // namespace

void* MyAllocate(std::size_t size) {
    if (!TakeFromBudget()) return Refuse();
    if (!TakeBytes(size)) {
        if (auto handler = g_onLimit.load()) handler(g_limit.load(), size);
        return Refuse();
    }
    void* block = size <= SIZE_MAX - kHeader ? std::malloc(size + kHeader) : nullptr;
    if (!block) {
        g_liveBytes.fetch_sub(size, std::memory_order_relaxed);
        return nullptr;
    }
    *static_cast<std::size_t*>(block) = size;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return static_cast<char*>(block) + kHeader;
}

void MyFree(void* p) {
    if (!p) return;
    void* block = static_cast<char*>(p) - kHeader;
    g_liveBytes.fetch_sub(*static_cast<std::size_t*>(block), std::memory_order_relaxed);
    g_releases.fetch_add(1, std::memory_order_relaxed);
    std::free(block);
}

namespace qzhost {

AllocStats GetAllocStats() {
    AllocStats s;
    s.allocations = g_allocations.load();
    s.releases = g_releases.load();
    s.refused = g_refused.load();
    s.liveBytes = g_liveBytes.load();
    s.peakBytes = g_peakBytes.load();
    return s;
}

void SetAllocationBudget(long succeed) { g_budget.store(succeed < 0 ? -1 : succeed); }

void SetAllocationLimit(std::uint64_t bytes) { g_limit.store(bytes); }
std::uint64_t AllocationLimit() { return g_limit.load(); }
void SetAllocationLimitHandler(AllocationLimitHandler onRefused) { g_onLimit.store(onRefused); }

}  // namespace qzhost
