// Laying out a domain of 10^3 to 10^6 node intervals: the assignment passes
// to rest, for a finite-difference method (CFD4) and a collocation method
// (OCFE3), with second derivatives. The layout should cost the same per node
// at every size and for both methods. Each iteration lays out a new domain
// (made and given back outside the timing).
#include <benchmark/benchmark.h>

#include <memory>

#include "tests/distribution1d_test_support.h"

namespace {

void Layout(benchmark::State& state, const char* method) {
    const int intervals = static_cast<int>(state.range(0));
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QZ_DOMAIN* domain = DOMAINFactory();
        if (!domain) {
            state.SkipWithError("no domain");
            return;
        }
        qzhost::MakeDefaults(*domain);
        d1test::UserText(domain->DISCRETIZATIONMETHOD, method);
        d1test::UserReal(*domain->SPACINGPREFERENCE, 1.0 / intervals);
        d1test::UserInt(domain->HIGHESTORDERDERIVATIVE, 2);
        domain->SetDims();
        state.ResumeTiming();
        benchmark::DoNotOptimize(qzhost::RunAssignmentsToRest(*domain, 3, 7, 10));
        state.PauseTiming();
        nodes = domain->ENDNODE.v() + 1;
        domain->Release();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
    state.counters["time/node"] = benchmark::Counter(static_cast<double>(nodes) * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Cfd4Layout(benchmark::State& state) { Layout(state, "CFD4"); }
void BM_Ocfe3Layout(benchmark::State& state) { Layout(state, "OCFE3"); }

BENCHMARK(BM_Cfd4Layout)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ocfe3Layout)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
