// A complete four-player match played by autoplay, headless, from the menu scene to the
// match-over screen: the CPU a whole match costs, and the memory it peaks at.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>

#include "app/autoplay.h"
#include "app/register_types.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"

namespace {

class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
};

// Plays one match with the given seed; returns the seconds of game time it lasted.
double playFourPlayerMatch(uint64_t seed) {
    platform::TypeRegistry types;
    app::registerAllTypes(types);
    platform::Engine engine(types, std::make_unique<platform::MemoryPrefsStore>(),
                            LUDO_CONTENT_ROOT_FOR_TESTS);
    engine.random().seed(seed);
    if (auto r = engine.scenes().loadNow("Main Menu"); !r.ok()) throw std::runtime_error(r.error);
    engine.step(1.0 / 30);
    const auto button = engine.graph().find("4 Players");
    if (!button) throw std::runtime_error("no \"4 Players\" button");
    engine.input().queueClick({button->position().x, button->position().y});
    engine.step(1.0 / 30);
    engine.step(1.0 / 30);
    NullBuffer nothing;
    std::ostream quiet(&nothing);
    app::autoplay(engine, 5000, quiet);  // stops once the match is decided
    auto over = engine.graph().find("Match Over");
    for (int i = 0; i < 90 && !over; ++i) {
        engine.step(1.0 / 30);
        over = engine.graph().find("Match Over");
    }
    if (!over) throw std::runtime_error("the match did not end");
    return engine.clock().time;
}

void fourPlayerAutoplayMatch(benchmark::State& state, uint64_t seed) {
    double gameSeconds = 0;
    for (auto _ : state) gameSeconds += playFourPlayerMatch(seed);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

// One benchmark per seed: matches differ in length (about 700 to 1000 s of game time).
int main(int argc, char** argv) {
    for (uint64_t seed = 1; seed <= 5; ++seed)
        benchmark::RegisterBenchmark(
            ("BM_FourPlayerAutoplayMatch/seed:" + std::to_string(seed)).c_str(),
            fourPlayerAutoplayMatch, seed)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
