#include "host/qz_alloc.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include <malloc.h>

namespace {
std::atomic<std::uint64_t> g_allocations{0};
std::atomic<std::uint64_t> g_releases{0};
std::atomic<std::uint64_t> g_refused{0};
std::atomic<std::uint64_t> g_systemRefused{0};
std::atomic<long> g_budget{-1};
std::atomic<std::uint64_t> g_liveBytes{0};
std::atomic<std::uint64_t> g_peakBytes{0};
std::atomic<std::uint64_t> g_limit{0};
std::atomic<qzhost::AllocationLimitHandler> g_onLimit{nullptr};

// A block counts as what the system's allocator gives for it, which a
// release can ask again: no header of our own, so a small object (an array
// element, by the million) costs no more than malloc makes it cost.
std::size_t BlockSize(void* block) {
#ifdef _WIN32
    return _msize(block);
#else
    return malloc_usable_size(block);
#endif
}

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

// Whether this thread is in a call of the limit handler. A refusal there is
// not handed to the handler again: one that allocates (a message built in a
// string) would otherwise call itself until its stack ran out.
thread_local bool t_inLimitHandler = false;

void CallLimitHandler(std::size_t size) {
    const qzhost::AllocationLimitHandler handler = g_onLimit.load();
    if (!handler || t_inLimitHandler) return;
    struct InHandler {
        InHandler() { t_inLimitHandler = true; }
        ~InHandler() { t_inLimitHandler = false; }
        InHandler(const InHandler&) = delete;
        InHandler& operator=(const InHandler&) = delete;
    } inHandler;
    handler(g_limit.load(), size);
}

void* Refuse() {
    g_refused.fetch_add(1, std::memory_order_relaxed);
    return nullptr;
}

// A block of `size` bytes counted in the live bytes; null when the limit
// (after its handler) or the system refuses it, each counted apart.
void* TakeBlock(std::size_t size) {
    if (!TakeBytes(size)) {
        CallLimitHandler(size);
        return Refuse();
    }
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block) {
        g_liveBytes.fetch_sub(size, std::memory_order_relaxed);
        g_systemRefused.fetch_add(1, std::memory_order_relaxed);
        return nullptr;
    }
    // The few bytes malloc rounds up by are counted without a second test
    // against the limit.
    const std::size_t given = BlockSize(block);
    if (given > size) g_liveBytes.fetch_add(given - size, std::memory_order_relaxed);
    else if (given < size) g_liveBytes.fetch_sub(size - given, std::memory_order_relaxed);
    return block;
}

void GiveBlock(void* block) {
    g_liveBytes.fetch_sub(BlockSize(block), std::memory_order_relaxed);
    std::free(block);
}
}  // namespace

void* MyAllocate(std::size_t size) {
    if (!TakeFromBudget()) return Refuse();
    void* block = TakeBlock(size);
    if (block) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void MyFree(void* p) {
    if (!p) return;
    g_releases.fetch_add(1, std::memory_order_relaxed);
    GiveBlock(p);
}

namespace qzhost {

AllocStats GetAllocStats() {
    AllocStats s;
    s.allocations = g_allocations.load();
    s.releases = g_releases.load();
    s.refused = g_refused.load();
    s.systemRefused = g_systemRefused.load();
    s.liveBytes = g_liveBytes.load();
    s.peakBytes = g_peakBytes.load();
    return s;
}

void ResetPeakBytes() { g_peakBytes.store(g_liveBytes.load()); }

void SetAllocationBudget(long succeed) { g_budget.store(succeed < 0 ? -1 : succeed); }

void SetAllocationLimit(std::uint64_t bytes) { g_limit.store(bytes); }
std::uint64_t AllocationLimit() { return g_limit.load(); }
void SetAllocationLimitHandler(AllocationLimitHandler onRefused) { g_onLimit.store(onRefused); }

void* AllocateHostStorage(std::size_t size) { return TakeBlock(size); }
void FreeHostStorage(void* p) {
    if (p) GiveBlock(p);
}

}  // namespace qzhost
