// One headless frame of a scene with N objects, 16 of them moving by tween and 100
// carrying trigger areas (16 moving pieces, 84 squares).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/engine_types.h"
#include "platform/motion/trigger_area.h"
#include "platform/reflect/type_registry.h"
#include "platform/ui/ui_widgets.h"

namespace {

struct Scene {
    platform::TypeRegistry types;
    std::unique_ptr<platform::Engine> engine;
    std::vector<platform::Handle<platform::GameObject>> movers;

    explicit Scene(int objects) {
        platform::registerPlatformTypes(types);
        engine = std::make_unique<platform::Engine>(types, nullptr, ".");
        auto& graph = engine->graph();
        auto& board = graph.createObject("board");
        for (int i = 0; i < 84; ++i) {
            auto& sq = graph.createObject("square " + std::to_string(i), &board);
            sq.setPosition({30.f + 44.f * static_cast<float>(i % 15),
                            300.f + 44.f * static_cast<float>(i / 15), 0});
            sq.setTag("Blocks");
            auto& area = sq.addComponent<platform::TriggerArea>();
            area.shape = "box";
            area.width = area.height = 40;
            sq.addComponent<platform::Image>();
        }
        for (int i = 0; i < 16; ++i) {
            auto& piece = graph.createObject("piece " + std::to_string(i));
            piece.setPosition({30, 300.f + 44.f * static_cast<float>(i % 6), 0});
            piece.addComponent<platform::TriggerArea>().radius = 7;
            piece.addComponent<platform::Image>();
            piece.addComponent<platform::Button>();
            movers.push_back(piece.handle());
        }
        for (int i = 100 + 1; i < objects; ++i) {
            auto& o = graph.createObject("decor " + std::to_string(i));
            o.addComponent<platform::Label>().text = "x";
        }
        for (auto& r : graph.sceneRoots()) engine->adopt(*r);
        engine->wakeShown();
        engine->step(1.0 / 30);
    }

    // Keeps every piece moving: a new lap when its tween has ended.
    void keepMoving() {
        if (engine->tweens().active() == movers.size()) return;
        engine->tweens().clear();
        for (size_t i = 0; i < movers.size(); ++i) {
            const float y = 300.f + 44.f * static_cast<float>(i % 6);
            engine->tweens().moveAlong(
                {movers[i],
                 {{646, y, 0}, {646, y + 44, 0}, {30, y + 44, 0}, {30, y, 0}},
                 125,
                 platform::Easing::ExpoOut,
                 {},
                 ""});
        }
    }
};

void BM_HeadlessFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.keepMoving();
        scene.engine->step(1.0 / 30);
    }
    state.counters["objects"] = static_cast<double>(scene.engine->graph().objectCount());
}

}  // namespace

BENCHMARK(BM_HeadlessFrame)->Arg(100)->Arg(300)->Arg(600)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
