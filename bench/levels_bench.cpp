// The computer levels' decision time: one choice on the standard board in the middle of
// a four-colour match (every colour with pieces out, so every piece may move) and of a
// two-colour one. The hard level must stay within 1 ms of CPU per decision (median).
#include <benchmark/benchmark.h>

#include "match/levels/levels.h"

namespace {

levels::BoardSnapshot midMatch(bool fourColours, int roll) {
    levels::BoardSnapshot s;
    if (fourColours)
        s.setOrder({0, 2, 1, 3});
    else
        s.setOrder({0, 1});
    s.steps[0] = {3, 17, 30, 44};
    s.steps[1] = {9, 22, 38, 50};
    if (fourColours) {
        s.steps[2] = {5, 14, 27, 41};
        s.steps[3] = {11, 25, 33, 47};
    }
    s.mover = 0;
    s.roll = roll;
    return s;
}

template <int (*Choose)(const levels::BoardGeometry&, const levels::BoardSnapshot&)>
void decide(benchmark::State& state) {
    const auto board = levels::standardBoard();
    const auto s = midMatch(state.range(0) == 4, 5);
    for (auto _ : state) benchmark::DoNotOptimize(Choose(board, s));
}

// Two and four colours in play; the median of nine runs of CPU time.
void asDecisions(benchmark::internal::Benchmark* b) {
    b->Arg(2)
        ->Arg(4)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true)
        ->MeasureProcessCPUTime();
}

BENCHMARK(decide<levels::chooseHard>)->Name("HardDecision")->Apply(asDecisions);
BENCHMARK(decide<levels::chooseNormal>)->Name("NormalDecision")->Apply(asDecisions);

}  // namespace

BENCHMARK_MAIN();
