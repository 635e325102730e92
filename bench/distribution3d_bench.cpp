// Both equation passes of a three-dimensional distribution over cubes of
// 11^3 to 101^3 nodes (10 to 100 node intervals per axis; a method may round
// an axis up to whole elements), for a finite-difference method (CFD4) and a
// collocation method (OCFE3) on every axis, with first and second derivatives
// on every axis and all seven integrals. Reports equations, non-zeros and
// tokens per second, the bytes the host's equation system holds per non-zero
// and the peak resident size; the time per equation should not grow with the
// node count.
//
// Peak resident size is the process's: run one size per process for it, e.g.
// --benchmark_filter='BM_Cfd4BothPasses/50$'.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

#include "tests/distribution3d_test_support.h"

namespace {

std::unique_ptr<d3test::Rig> MakeRig(const char* method, int intervals) {
    domaintest::DomainSettings ds;
    ds.method = method;
    ds.spacing = 1.0 / intervals;
    ds.hod = 2;
    d3test::DistSettings dd;
    dd.integrals = d3test::kAllIntegrals;
    return std::make_unique<d3test::Rig>(ds, ds, ds, dd);
}

double PeakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BothPasses(benchmark::State& state, const char* method) {
    auto rig = MakeRig(method, static_cast<int>(state.range(0)));
    rig->Run();  // makes the array elements once, as the first passes of a run do
    std::size_t equations = 0, nonZeros = 0, tokens = 0, bytes = 0;
    for (auto _ : state) {
        rig->system.Clear();
        const qzhost::EquationPassResult r = rig->Run();
        benchmark::DoNotOptimize(r);
        equations = rig->system.ExpressionCount();
        nonZeros = rig->system.NonZeroCount();
        tokens = rig->system.TokenCount();
        bytes = rig->system.BytesUsed();
    }
    const double it = static_cast<double>(state.iterations());
    auto rate = [&](std::size_t n) { return benchmark::Counter(static_cast<double>(n) * it, benchmark::Counter::kIsRate); };
    state.counters["nodes"] = static_cast<double>(rig->End(0) + 1) * static_cast<double>(rig->End(1) + 1) *
                              static_cast<double>(rig->End(2) + 1);
    state.counters["equations"] = static_cast<double>(equations);
    state.counters["nonzeros"] = static_cast<double>(nonZeros);
    state.counters["equations/s"] = rate(equations);
    state.counters["nonzeros/s"] = rate(nonZeros);
    state.counters["tokens/s"] = rate(tokens);
    state.counters["bytes/nz"] = static_cast<double>(bytes) / static_cast<double>(nonZeros);
    state.counters["peak MB"] = PeakResidentMB();
}

void BM_Cfd4BothPasses(benchmark::State& state) { BothPasses(state, "CFD4"); }
void BM_Ocfe3BothPasses(benchmark::State& state) { BothPasses(state, "OCFE3"); }

// Node intervals per axis.
void Cubes(benchmark::internal::Benchmark* b) {
    for (int n : {10, 20, 50, 100}) b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Cfd4BothPasses)->Apply(Cubes);
BENCHMARK(BM_Ocfe3BothPasses)->Apply(Cubes);

}  // namespace

BENCHMARK_MAIN();
