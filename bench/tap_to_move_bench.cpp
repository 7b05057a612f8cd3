// The time from tapping the die to being able to move a piece: game time, at the
// desktop's 60 frames a second, from the tap on the die (a six, so a piece in the yard
// may move) to the first frame in which a piece takes a tap; and the die's tumble, which
// must have settled before then to be read. Reported as counters (seconds).
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "app/register_types.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_widgets.h"
#include "presentation/die_tumble.h"

namespace {

constexpr double kFrame = 1.0 / 60;

platform::Button* button(platform::Engine& engine, const char* name) {
    auto o = engine.graph().find(name);
    return o ? o->getComponent<platform::Button>() : nullptr;
}

void tap(platform::Engine& engine, const char* name) {
    auto o = engine.graph().find(name);
    if (!o) throw std::runtime_error(std::string("no shown ") + name);
    engine.input().queueClick({o->position().x, o->position().y});
}

// Seconds of game time from the tap on the die to the first frame a red piece takes a tap.
double tapToMove(float& tumbleSeconds) {
    platform::TypeRegistry types;
    app::registerAllTypes(types);
    platform::Engine engine(types, std::make_unique<platform::MemoryPrefsStore>(),
                            LUDO_CONTENT_ROOT_FOR_TESTS);
    engine.random().seed(1);
    if (auto r = engine.scenes().loadNow("Main Menu"); !r.ok()) throw std::runtime_error(r.error);
    engine.step(kFrame);
    tap(engine, "2 Players");
    for (int i = 0; i < 10; ++i) engine.step(kFrame);
    engine.random().queueDie(6);
    tap(engine, "Dice");
    const double tapped = engine.clock().time;
    for (int i = 0; i < 600; ++i) {
        engine.step(kFrame);
        if (auto tumble = engine.graph().findAny("Dice Tumble"))
            if (auto* t = tumble->getComponent<presentation::DieTumble>())
                tumbleSeconds = t->seconds;
        if (platform::Button* piece = button(engine, "RED PLAYER 1");
            piece && piece->acceptsClicks())
            return engine.clock().time - tapped;
    }
    throw std::runtime_error("no piece could be moved");
}

void BM_TapToMove(benchmark::State& state) {
    double seconds = 0;
    float tumble = 0;
    for (auto _ : state) seconds = tapToMove(tumble);
    state.counters["tap_to_move_s"] = seconds;
    state.counters["tumble_s"] = tumble;
}
BENCHMARK(BM_TapToMove)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
