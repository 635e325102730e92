// INTERP's time per call, loaded from the procedure library as the host
// loads it, on tables of 2 to 100 points: with the value and its derivative
// by every input value, as the host asks at each residual evaluation (call
// type 4), and with the value only (type 0). Between calls x moves over the
// table, a few times in twenty past its ends, as in a run.
//
// Each iteration makes the same calls through INTERP and through the flat
// yardstick (flat_interp.h) one after the other, which goes first taking
// turns, both timed by the clock: time_per_call is INTERP's in seconds
// ("31.5n" is 31.5 ns), flat_per_call the yardstick's and "x flat" the ratio
// of the two, side by side on the same processor. The benchmark's own time is
// that of a round of 256 calls of INTERP. Both are warmed by one untimed
// round before the timed ones. On a shared machine pin the run to one
// processor and repeat it, e.g.
//   taskset -c 3 build/bin/interp_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/flat_interp.h"
#include "procedures/qzsyslib.h"
#include "tests/interp_block.h"

namespace {

constexpr std::size_t kCallsPerRound = 256;

// A table of `points` points of increasing A and B in no order, and the x of
// each call of a round.
struct Table {
    std::vector<double> a, b, xs;

    explicit Table(std::int64_t points) {
        std::mt19937_64 rng(20261214);
        std::uniform_real_distribution<double> step(0.5, 1.5), value(-40.0, 60.0);
        double at = 1.0;
        for (std::int64_t i = 0; i < points; ++i) {
            a.push_back(at);
            b.push_back(value(rng));
            at += step(rng);
        }
        const double span = a.back() - a.front();
        std::uniform_real_distribution<double> x(a.front() - 0.05 * span, a.back() + 0.05 * span);
        for (std::size_t k = 0; k < kCallsPerRound; ++k) xs.push_back(x(rng));
    }
};

// Seconds for one round of calls of `function` on the block.
double Round(QZ_ProcedureFunction function, qztest::Block& block, const Table& table, std::int64_t type) {
    const auto start = std::chrono::steady_clock::now();
    for (const double x : table.xs) {
        block.words[0] = x;
        benchmark::DoNotOptimize(block.CallThrough(function, type, block.words.data()));
        benchmark::DoNotOptimize(block.words.back());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PerCall(benchmark::State& state, std::int64_t type) {
    const QZ_ProcedureFunction interp = qztest::LoadInterp();
    if (!interp) {
        state.SkipWithError("no INTERP in the procedure library");
        return;
    }
    const Table table(state.range(0));
    qztest::Block block(table.xs[0], table.a, table.b, qzsyslib::kExtrapolate);
    Round(interp, block, table, type);
    Round(qzbench::FlatInterp, block, table, type);
    double own = 0.0, flat = 0.0;
    bool interpFirst = true;
    for (auto _ : state) {
        double round = 0.0;
        if (interpFirst) {
            round = Round(interp, block, table, type);
            flat += Round(qzbench::FlatInterp, block, table, type);
        } else {
            flat += Round(qzbench::FlatInterp, block, table, type);
            round = Round(interp, block, table, type);
        }
        interpFirst = !interpFirst;
        own += round;
        state.SetIterationTime(round);
    }
    if (block.status != qzsyslib::kOk) state.SkipWithError("INTERP failed");
    const double calls = static_cast<double>(kCallsPerRound) * static_cast<double>(state.iterations());
    state.counters["time_per_call"] = benchmark::Counter(own / calls);
    state.counters["flat_per_call"] = benchmark::Counter(flat / calls);
    state.counters["x flat"] = benchmark::Counter(own / flat);
    state.SetLabel(type == 0 ? "value" : "value and derivatives");
}

void BM_InterpWithDerivatives(benchmark::State& state) { PerCall(state, 4); }
void BM_InterpValue(benchmark::State& state) { PerCall(state, 0); }

}  // namespace

BENCHMARK(BM_InterpWithDerivatives)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(100)->UseManualTime();
BENCHMARK(BM_InterpValue)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(100)->UseManualTime();

BENCHMARK_MAIN();
