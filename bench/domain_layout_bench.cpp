// Laying out a domain of 10^3 to 10^6 node intervals: the assignment passes
// to rest, for a finite-difference method (CFD4) and a collocation method
// (OCFE3), with second derivatives; 2,500 to 10,000 sections of two nodes
// each; and two sections, the first far from the origin. The layout should
// cost the same per node (and per section) at every size and for both
// methods, and a far first section what its few nodes cost. Each iteration
// lays out a new domain (made and given back outside the timing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "tests/distribution1d_test_support.h"

namespace {

// The settings of one benchmark on a new domain that has its default objects.
struct Settings {
    const char* method = "BFD1";
    int sections = 1;
    double spacing = 0.125;
    double firstLocation = 0.0;
};

void Layout(benchmark::State& state, const Settings& s) {
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QZ_DOMAIN* domain = DOMAINFactory();
        if (!domain) {
            state.SkipWithError("no domain");
            return;
        }
        qzhost::MakeDefaults(*domain);
        d1test::UserText(domain->DISCRETIZATIONMETHOD, s.method);
        d1test::UserInt(domain->NUMSECTIONS, s.sections);
        d1test::UserReal(*domain->SPACINGPREFERENCE, s.spacing);
        d1test::UserInt(domain->HIGHESTORDERDERIVATIVE, 2);
        if (s.firstLocation != 0.0) {
            QZ_SECTIONDATAMODEL& first = (*domain->SECTION)(1);
            qzhost::MakeDefaults(first);
            d1test::UserReal(*first.LOCATION, s.firstLocation);
        }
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

void Layout(benchmark::State& state, const char* method) {
    Settings s;
    s.method = method;
    s.spacing = 1.0 / static_cast<double>(state.range(0));
    Layout(state, s);
}

void BM_Cfd4Layout(benchmark::State& state) { Layout(state, "CFD4"); }
void BM_Ocfe3Layout(benchmark::State& state) { Layout(state, "OCFE3"); }

BENCHMARK(BM_Cfd4Layout)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ocfe3Layout)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

// Sections of length 1/S at spacing 1: each takes the minimum of two nodes.
void BM_ManySectionsLayout(benchmark::State& state) {
    Settings s;
    s.sections = static_cast<int>(state.range(0));
    s.spacing = 1.0;
    Layout(state, s);
}
BENCHMARK(BM_ManySectionsLayout)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Two sections at spacing 1, the first at -10^range: four nodes at any distance.
void BM_FarFirstSectionLayout(benchmark::State& state) {
    Settings s;
    s.sections = 2;
    s.spacing = 1.0;
    s.firstLocation = -std::pow(10.0, static_cast<double>(state.range(0)));
    Layout(state, s);
}
BENCHMARK(BM_FarFirstSectionLayout)->DenseRange(3, 7, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
