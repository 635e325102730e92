// Both equation passes of a one-dimensional distribution over one domain of
// 10^3 to 10^6 node intervals, for a finite-difference method (CFD4) and a
// collocation method (OCFE3), with second derivatives and integrals. Reports
// equations and recorded terms per second and the bytes the equation system
// uses per token; the time per equation should not grow with the node count.
#include <benchmark/benchmark.h>

#include <memory>

#include "tests/distribution1d_test_support.h"

namespace {

std::unique_ptr<d1test::Rig> MakeRig(const char* method, int intervals) {
    d1test::DomainSettings ds;
    ds.method = method;
    ds.spacing = 1.0 / intervals;
    ds.hod = 2;
    d1test::DistSettings dd;
    dd.integrals = "idx";
    return std::make_unique<d1test::Rig>(ds, dd);
}

void BothPasses(benchmark::State& state, const char* method) {
    auto rig = MakeRig(method, static_cast<int>(state.range(0)));
    rig->Run();  // makes the array elements once, as the first passes of a run do
    std::size_t equations = 0, tokens = 0, nonZeros = 0, bytes = 0;
    for (auto _ : state) {
        rig->system.Clear();
        const qzhost::EquationPassResult r = rig->Run();
        benchmark::DoNotOptimize(r);
        equations = rig->system.ExpressionCount();
        tokens = rig->system.TokenCount();
        nonZeros = rig->system.NonZeroCount();
        bytes = rig->system.BytesUsed();
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["nodes"] = static_cast<double>(rig->EndNode() + 1);
    state.counters["equations"] = static_cast<double>(equations);
    state.counters["equations/s"] = benchmark::Counter(static_cast<double>(equations) * it, benchmark::Counter::kIsRate);
    state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens) * it, benchmark::Counter::kIsRate);
    state.counters["nonzeros/s"] = benchmark::Counter(static_cast<double>(nonZeros) * it, benchmark::Counter::kIsRate);
    state.counters["bytes/token"] = static_cast<double>(bytes) / static_cast<double>(tokens);
    state.counters["tokens/eq"] = static_cast<double>(tokens) / static_cast<double>(equations);
}

void BM_Cfd4BothPasses(benchmark::State& state) { BothPasses(state, "CFD4"); }
void BM_Ocfe3BothPasses(benchmark::State& state) { BothPasses(state, "OCFE3"); }

BENCHMARK(BM_Cfd4BothPasses)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ocfe3BothPasses)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
