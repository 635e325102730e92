// The host's table of containers whose state a copy replaced: an ask (the
// container's passes taking the note) and the note made again by the next
// copy, with 10^5 notes held, for containers that stand at a regular
// distance from each other as objects of one size laid out by an allocator
// do. 14528 bytes apart is a distance that a hash keeping only some bits of
// the address gathers into long runs; 4096 is a plain one. The flat
// baseline does the same on a standard unordered set under a mutex, warmed
// and timed alike. The counter time_per_ask is the time of one ask and its
// note again.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "host/qz_pointer_table.h"

namespace {

constexpr std::size_t kNotes = 100000;

std::vector<const void*> AtRegularDistances(std::uintptr_t stride) {
    std::vector<const void*> addresses(kNotes);
    for (std::size_t i = 0; i < kNotes; ++i)
        addresses[i] = reinterpret_cast<const void*>(std::uintptr_t{0x7f3a5c000010} + i * stride);
    return addresses;
}

void PerAsk(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["time_per_ask"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}

void AskAndNoteAgain(benchmark::State& state) {
    const std::vector<const void*> addresses = AtRegularDistances(static_cast<std::uintptr_t>(state.range(0)));
    qzhost::PointerTable table;
    for (const void* address : addresses) table.Insert(address);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Erase(addresses[i]));
        table.Insert(addresses[i]);
        if (++i == kNotes) i = 0;
    }
    if (table.Count() != kNotes) state.SkipWithError("the table lost a note");
    PerAsk(state);
}

// The flat baseline: a standard set of the same addresses under a lock.
void FlatAskAndNoteAgain(benchmark::State& state) {
    const std::vector<const void*> addresses = AtRegularDistances(static_cast<std::uintptr_t>(state.range(0)));
    std::mutex lock;
    std::unordered_set<const void*> set(addresses.begin(), addresses.end());
    std::size_t i = 0;
    for (auto _ : state) {
        {
            const std::lock_guard<std::mutex> hold(lock);
            benchmark::DoNotOptimize(set.erase(addresses[i]));
        }
        {
            const std::lock_guard<std::mutex> hold(lock);
            set.insert(addresses[i]);
        }
        if (++i == kNotes) i = 0;
    }
    if (set.size() != kNotes) state.SkipWithError("the set lost a member");
    PerAsk(state);
}

}  // namespace

BENCHMARK(FlatAskAndNoteAgain)->ArgName("stride")->Arg(4096)->Arg(14528)->MinWarmUpTime(0.2);
BENCHMARK(AskAndNoteAgain)->ArgName("stride")->Arg(4096)->Arg(14528)->MinWarmUpTime(0.2);

BENCHMARK_MAIN();
