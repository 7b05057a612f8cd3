// A whole four-colour match of computer seats, played by the rules core (legalPieces
// and doMove) and by the computer levels' board model it replaced (bench/baseline/),
// side by side in one run: the same dice (one seeded generator per match), the same
// choice (the first piece that may move), to the decision. The rules' match must stay
// within 1.2 times the old model's CPU time (median of the repetitions; compare the two
// lines of one run).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "baseline/board_model.h"
#include "rules/rules.h"

namespace {

constexpr int kMaxRolls = 100000;  // a match ends long before; a guard against a loop

// The number of rolls the match took, so that both sides can be checked to agree.
int playRules(uint32_t seed) {
    const rules::Board& board = rules::standardBoard();
    rules::Position pos = *rules::startMatch(rules::coloursOfMode(4)).position;
    std::minstd_rand die(seed);
    int rolls = 0;
    while (!pos.decided() && rolls < kMaxRolls) {
        const int roll = static_cast<int>(die() % 6) + 1;
        ++rolls;
        const rules::PieceSet legal = rules::legalPieces(board, pos, roll);
        std::optional<rules::Piece> piece;
        for (int n = 0; n < rules::kPiecesPerColour && !piece; ++n)
            if (legal.has(rules::pieceOf(*pos.toRoll, n))) piece = rules::pieceOf(*pos.toRoll, n);
        rules::doMove(board, pos, roll, piece);
    }
    return rolls;
}

baseline::BoardGeometry baselineBoard() {
    const rules::Board& board = rules::standardBoard();
    baseline::BoardGeometry g;
    for (rules::Colour c : rules::kColours)
        for (int s = 1; s <= board.length(c); ++s)
            g.cells[static_cast<size_t>(rules::indexOf(c))].push_back(board.cellAt(c, s));
    for (int cell = 0; cell < board.cellCount(); ++cell) g.safe.push_back(board.safe(cell));
    g.finish();
    return g;
}

// The old model with the match's turn rules around it: the mover again after a six, a
// house or a capture, finished colours passed over, decided when one colour is left.
int playBaseline(const baseline::BoardGeometry& g, uint32_t seed) {
    baseline::BoardSnapshot s;
    s.setOrder({0, 2, 1, 3});
    std::minstd_rand die(seed);
    auto finished = [&](int c) {
        for (int steps : s.steps[static_cast<size_t>(c)])
            if (steps != g.length(c)) return false;
        return true;
    };
    int done = 0, rolls = 0;
    s.mover = 0;
    while (done + 1 < s.players && rolls < kMaxRolls) {
        s.roll = static_cast<int>(die() % 6) + 1;
        ++rolls;
        int piece = -1;
        for (int p = 0; p < baseline::kPieceCount && piece < 0; ++p)
            if (baseline::canMove(g, s, p)) piece = p;
        int next = baseline::nextInOrder(s, s.mover);
        if (piece >= 0) {
            const auto out = baseline::applyMove(g, s, piece);
            if (out.reachedHouse && finished(s.mover)) ++done;
            if (out.again) next = s.mover;
        }
        while (done + 1 < s.players && finished(next)) next = baseline::nextInOrder(s, next);
        s.mover = next;
    }
    return rolls;
}

void RulesMatch(benchmark::State& state) {
    uint32_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(playRules(seed++));
}

void BoardModelMatch(benchmark::State& state) {
    const auto g = baselineBoard();
    uint32_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(playBaseline(g, seed++));
}

void asMatches(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
}

BENCHMARK(BoardModelMatch)->Apply(asMatches);
BENCHMARK(RulesMatch)->Apply(asMatches);

}  // namespace

int main(int argc, char** argv) {
    // Both sides play the same matches, or the comparison means nothing.
    const auto g = baselineBoard();
    for (uint32_t seed = 1; seed <= 200; ++seed)
        if (playRules(seed) != playBaseline(g, seed)) {
            std::fprintf(stderr, "seed %u: the rules and the old model played different matches\n",
                         seed);
            return 1;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
