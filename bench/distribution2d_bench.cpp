// Both equation passes of a two-dimensional distribution over grids of
// 100 x 100 to 1000 x 1000 node intervals, for a finite-difference method
// (CFD4) and a collocation method (OCFE3) on both axes, with first or with
// second derivatives and all three integrals. Reports equations and
// non-zeros per second and the bytes the host's equation system holds per
// non-zero; the time per equation should not grow with the node count.
#include <benchmark/benchmark.h>

#include <memory>

#include "tests/distribution2d_test_support.h"

namespace {

std::unique_ptr<d2test::Rig> MakeRig(const char* method, int intervals, int order) {
    domaintest::DomainSettings ds;
    ds.method = method;
    ds.spacing = 1.0 / intervals;
    ds.hod = order;
    d2test::DistSettings dd;
    dd.integrals = {"idx", "idy", "idxdy"};
    return std::make_unique<d2test::Rig>(ds, ds, dd);
}

void BothPasses(benchmark::State& state, const char* method) {
    auto rig = MakeRig(method, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    rig->Run();  // makes the array elements once, as the first passes of a run do
    std::size_t equations = 0, nonZeros = 0, bytes = 0;
    for (auto _ : state) {
        rig->system.Clear();
        const qzhost::EquationPassResult r = rig->Run();
        benchmark::DoNotOptimize(r);
        equations = rig->system.ExpressionCount();
        nonZeros = rig->system.NonZeroCount();
        bytes = rig->system.BytesUsed();
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["nodes"] = static_cast<double>(rig->EndX() + 1) * static_cast<double>(rig->EndY() + 1);
    state.counters["equations"] = static_cast<double>(equations);
    state.counters["equations/s"] = benchmark::Counter(static_cast<double>(equations) * it, benchmark::Counter::kIsRate);
    state.counters["nonzeros/s"] = benchmark::Counter(static_cast<double>(nonZeros) * it, benchmark::Counter::kIsRate);
    state.counters["bytes/nonzero"] = static_cast<double>(bytes) / static_cast<double>(nonZeros);
}

void BM_Cfd4BothPasses(benchmark::State& state) { BothPasses(state, "CFD4"); }
void BM_Ocfe3BothPasses(benchmark::State& state) { BothPasses(state, "OCFE3"); }

// Node intervals per axis, used derivative order.
void Grids(benchmark::internal::Benchmark* b) {
    for (int order : {1, 2})
        for (int n : {100, 300, 1000}) b->Args({n, order});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Cfd4BothPasses)->Apply(Grids);
BENCHMARK(BM_Ocfe3BothPasses)->Apply(Grids);

}  // namespace

BENCHMARK_MAIN();
