// The computer levels' decision time: one choice on the standard board in the middle of
// a four-colour match (every colour with pieces out, so every piece may move) and of a
// two-colour one. The hard level must stay within 1 ms of CPU per decision (median).
#include <benchmark/benchmark.h>

#include "match/levels/levels.h"

namespace {

rules::Position midMatch(bool fourColours) {
    rules::Position s = *rules::startMatch(rules::coloursOfMode(fourColours ? 4 : 2)).position;
    const std::array<std::array<int, 4>, 4> steps{
        {{3, 17, 30, 44}, {9, 22, 38, 50}, {5, 14, 27, 41}, {11, 25, 33, 47}}};
    for (int c = 0; c < (fourColours ? 4 : 2); ++c)
        for (int n = 0; n < 4; ++n)
            s.steps[static_cast<size_t>(c * 4 + n)] =
                static_cast<uint8_t>(steps[static_cast<size_t>(c)][static_cast<size_t>(n)]);
    return s;
}

template <std::optional<rules::Piece> (*Choose)(const rules::Board&, const rules::Position&, int)>
void decide(benchmark::State& state) {
    const auto& board = rules::standardBoard();
    const auto s = midMatch(state.range(0) == 4);
    for (auto _ : state) benchmark::DoNotOptimize(Choose(board, s, 5));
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
