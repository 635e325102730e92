// Keyed array lookups: filling a three-key integer array of n x n x n
// elements in ascending and in shuffled key order, and looking up elements
// that exist. The counter time_per_find is the time of one Find ("106n" is
// 106 ns).
//
// Most runs share one element between all slots, so that the figures are those
// of the array (key search, growth, element vector) and not of constructing a
// million host variables; the RealElements run makes a real variable per slot.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <vector>

#include "framework/keyed_array.h"
#include "framework/typed_array.h"
#include "host/qz_host.h"

namespace {

class SharedElementArray final : public QZ_BASE_III {
public:
    explicit SharedElementArray(QZ_Type* element) : m_element(element) {}
    QZ_Type* NewElement() override { return m_element; }

private:
    QZ_Type* m_element;
};

using Tuple = std::array<int, 3>;

std::vector<Tuple> Tuples(int n, bool shuffled) {
    std::vector<Tuple> out;
    out.reserve(static_cast<std::size_t>(n) * n * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) out.push_back({i, j, k});
    if (shuffled) std::shuffle(out.begin(), out.end(), std::mt19937(12345));
    return out;
}

void PerFind(benchmark::State& state, std::size_t findsPerIteration) {
    const double finds = static_cast<double>(findsPerIteration);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * findsPerIteration));
    state.counters["time_per_find"] =
        benchmark::Counter(finds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Fill(benchmark::State& state, bool shuffled) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Tuple> tuples = Tuples(n, shuffled);
    QZ_REALVARIABLE element(true);
    element.AddRef();  // the benchmark's own reference: slots never free it
    for (auto _ : state) {
        auto array = std::make_unique<SharedElementArray>(&element);
        for (const Tuple& t : tuples) benchmark::DoNotOptimize(array->Find(t[0], t[1], t[2]));
        state.PauseTiming();
        if (array->ElementVector().Elements() != n * n * n) state.SkipWithError("grid has the wrong size");
        array.reset();
        state.ResumeTiming();
    }
    PerFind(state, tuples.size());
}

void BM_FillAscending(benchmark::State& state) { Fill(state, false); }
void BM_FillShuffled(benchmark::State& state) { Fill(state, true); }

void BM_LookupExisting(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Tuple> tuples = Tuples(n, true);
    QZ_REALVARIABLE element(true);
    element.AddRef();
    SharedElementArray array(&element);
    for (const Tuple& t : Tuples(n, false)) array.Find(t[0], t[1], t[2]);
    for (auto _ : state)
        for (const Tuple& t : tuples) benchmark::DoNotOptimize(array.Find(t[0], t[1], t[2]));
    PerFind(state, tuples.size());
}

// The same ascending fill through the typed array, a new variable per slot.
void BM_FillAscendingRealElements(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Tuple> tuples = Tuples(n, false);
    for (auto _ : state) {
        auto array = std::make_unique<QZ_ARRAY_III<QZ_REALVARIABLE, QZ_REALVARIABLE>>();
        for (const Tuple& t : tuples) benchmark::DoNotOptimize(&(*array)(t[0], t[1], t[2]));
        state.PauseTiming();
        array.reset();
        state.ResumeTiming();
    }
    PerFind(state, tuples.size());
}

}  // namespace

BENCHMARK(BM_FillAscending)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillShuffled)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupExisting)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillAscendingRealElements)->Arg(50)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
