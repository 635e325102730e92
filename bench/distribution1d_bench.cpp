// Both equation passes of a one-dimensional distribution over one domain of
// 10^3 to 10^6 node intervals, for a finite-difference method (CFD4) and a
// collocation method (OCFE3), with second derivatives and integrals.
//
// BothPasses runs the library's passes into the host's equation system and,
// in each iteration, the flat generation of the same system
// (flat_generation_1d.h) beside it, untimed by the benchmark: it reports
// equations per second of both and their ratio "x flat" (time of the library
// over time of the flat) and the bytes per non-zero that each holds. Times
// are processor times (the machine may be shared). Library and Flat run one
// of the two alone and report the peak resident size. The time per equation
// should not grow with the node count.
//
// WholeRun does in each iteration what a run of the host program does: it
// makes the domain and the distribution, lays the domain out, runs SetDims and
// the assignments, both passes (the first of which make the array elements)
// and releases everything. Its equations per second beside Library's show
// what a run costs beyond the passes.
//
// The flat generation is warmed as the library is, by one untimed run before
// the timed ones: neither side pays for its first allocation and page faults
// in the timed runs, so that "x flat" is the ratio of the two side by side.
//
// Peak resident size is the process's: compare one benchmark per process,
// e.g. --benchmark_filter='BM_Cfd4Library/1000000$' against
// --benchmark_filter='BM_Cfd4Flat/1000000$'.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <memory>

#include "bench/flat_generation_1d.h"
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

double PeakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Processor time of this thread, as the benchmark measures its own.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The library's passes; with `withFlat` also the flat generation after each.
void Passes(benchmark::State& state, const char* method, bool withFlat) {
    auto rig = MakeRig(method, static_cast<int>(state.range(0)));
    rig->Run();  // makes the array elements once, as the first passes of a run do
    qzbench::FlatSystem flat;
    // Warmed alike: the flat arrays reach their size once, as the host's do in
    // the run above, so that neither side pays for its first allocation and
    // page faults in the timed runs.
    if (withFlat) qzbench::GenerateFlat(*rig->domain, *rig->dist, 0, flat);
    std::size_t equations = 0, tokens = 0, nonZeros = 0, bytes = 0;
    double flatSeconds = 0.0;
    for (auto _ : state) {
        rig->system.Clear();
        const qzhost::EquationPassResult r = rig->Run();
        benchmark::DoNotOptimize(r);
        state.PauseTiming();
        equations = rig->system.ExpressionCount();
        tokens = rig->system.TokenCount();
        nonZeros = rig->system.NonZeroCount();
        bytes = rig->system.BytesUsed();
        if (!withFlat) {
            state.ResumeTiming();
            continue;
        }
        const double start = CpuSeconds();
        qzbench::GenerateFlat(*rig->domain, *rig->dist, 0, flat);
        flatSeconds += CpuSeconds() - start;
        benchmark::DoNotOptimize(flat.tokens.data());
        state.ResumeTiming();
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["nodes"] = static_cast<double>(rig->EndNode() + 1);
    state.counters["equations"] = static_cast<double>(equations);
    state.counters["equations/s"] = benchmark::Counter(static_cast<double>(equations) * it, benchmark::Counter::kIsRate);
    state.counters["tokens/eq"] = static_cast<double>(tokens) / static_cast<double>(equations);
    state.counters["bytes/nz"] = static_cast<double>(bytes) / static_cast<double>(nonZeros);
    if (!withFlat) {
        state.counters["peak MB"] = PeakResidentMB();
        return;
    }
    state.counters["flat equations/s"] = static_cast<double>(equations) * it / flatSeconds;
    state.counters["flat bytes/nz"] = static_cast<double>(flat.BytesUsed()) / static_cast<double>(flat.nonZeros.size());
    // The library's time over the flat's: the benchmark divides by its time.
    state.counters["x flat"] = benchmark::Counter(flatSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void FlatOnly(benchmark::State& state, const char* method) {
    auto rig = MakeRig(method, static_cast<int>(state.range(0)));
    qzbench::FlatSystem flat;
    qzbench::GenerateFlat(*rig->domain, *rig->dist, 0, flat);  // warmed as the library is
    for (auto _ : state) {
        qzbench::GenerateFlat(*rig->domain, *rig->dist, 0, flat);
        benchmark::DoNotOptimize(flat.tokens.data());
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["nodes"] = static_cast<double>(rig->EndNode() + 1);
    state.counters["equations/s"] = benchmark::Counter(static_cast<double>(flat.groups.size()) * it, benchmark::Counter::kIsRate);
    state.counters["bytes/nz"] = static_cast<double>(flat.BytesUsed()) / static_cast<double>(flat.nonZeros.size());
    state.counters["peak MB"] = PeakResidentMB();
}

// Everything a run does, from making the objects to releasing them.
void WholeRun(benchmark::State& state, const char* method) {
    const int intervals = static_cast<int>(state.range(0));
    std::size_t equations = 0;
    double nodes = 0.0;
    for (auto _ : state) {
        auto rig = MakeRig(method, intervals);
        const qzhost::EquationPassResult r = rig->Run();
        benchmark::DoNotOptimize(r);
        equations = rig->system.ExpressionCount();
        nodes = static_cast<double>(rig->EndNode() + 1);
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["nodes"] = nodes;
    state.counters["equations"] = static_cast<double>(equations);
    state.counters["equations/s"] = benchmark::Counter(static_cast<double>(equations) * it, benchmark::Counter::kIsRate);
    state.counters["peak MB"] = PeakResidentMB();
}

void BM_Cfd4BothPasses(benchmark::State& state) { Passes(state, "CFD4", true); }
void BM_Ocfe3BothPasses(benchmark::State& state) { Passes(state, "OCFE3", true); }
void BM_Cfd4Library(benchmark::State& state) { Passes(state, "CFD4", false); }
void BM_Ocfe3Library(benchmark::State& state) { Passes(state, "OCFE3", false); }
void BM_Cfd4WholeRun(benchmark::State& state) { WholeRun(state, "CFD4"); }
void BM_Ocfe3WholeRun(benchmark::State& state) { WholeRun(state, "OCFE3"); }
void BM_Cfd4Flat(benchmark::State& state) { FlatOnly(state, "CFD4"); }
void BM_Ocfe3Flat(benchmark::State& state) { FlatOnly(state, "OCFE3"); }

BENCHMARK(BM_Cfd4BothPasses)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ocfe3BothPasses)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cfd4Library)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ocfe3Library)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cfd4WholeRun)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ocfe3WholeRun)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cfd4Flat)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ocfe3Flat)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
