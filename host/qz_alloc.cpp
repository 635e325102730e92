#include "host/qz_alloc.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<std::uint64_t> g_allocations{0};
std::atomic<std::uint64_t> g_releases{0};
std::atomic<std::uint64_t> g_refused{0};
std::atomic<long> g_budget{-1};

bool TakeFromBudget() {
    long budget = g_budget.load(std::memory_order_relaxed);
    while (budget >= 0) {
        if (budget == 0) return false;
        if (g_budget.compare_exchange_weak(budget, budget - 1)) return true;
    }
    return true;
}
}  // namespace

void* MyAllocate(std::size_t size) {
    if (!TakeFromBudget()) {
        g_refused.fetch_add(1, std::memory_order_relaxed);
        return nullptr;
    }
    void* p = std::malloc(size ? size : 1);
    if (p) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void MyFree(void* p) {
    if (!p) return;
    g_releases.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}

namespace qzhost {

AllocStats GetAllocStats() {
    AllocStats s;
    s.allocations = g_allocations.load();
    s.releases = g_releases.load();
    s.refused = g_refused.load();
    return s;
}

void SetAllocationBudget(long succeed) { g_budget.store(succeed < 0 ? -1 : succeed); }

}  // namespace qzhost
