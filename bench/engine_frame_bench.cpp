// One headless frame of a scene with N objects:
//   BM_HeadlessFrame  16 of them moving by tween and 100 carrying trigger areas (16
//                     moving pieces, 84 squares), the rest inert labels;
//   BM_ActiveFrame    every one of them moving by tween, with a trigger area that its
//                     neighbours' paths cross, and a button; a click lands on one of
//                     them every frame. Its time per frame divided by N (the "per object"
//                     counter) stays flat as N grows when the cost is linear.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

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

// Counts the trigger contacts that begin, to show that the benchmark has them.
long gContacts = 0;
class ContactCounter : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo() {
        static const platform::TypeInfo info =
            platform::TypeInfo::of<ContactCounter>("ContactCounter");
        return info;
    }
    const platform::TypeInfo& type() const override { return typeInfo(); }
    void onTriggerEnter(platform::GameObject&) override { ++gContacts; }
};

// N objects on a grid over the design area, each going round a small square that
// reaches into its neighbours' places, so trigger contacts begin and end all the time.
struct ActiveScene {
    platform::TypeRegistry types;
    std::unique_ptr<platform::Engine> engine;
    std::vector<platform::Handle<platform::GameObject>> objects;
    std::vector<platform::Vec3> homes;
    size_t nextClick = 0;

    explicit ActiveScene(int count) {
        platform::registerPlatformTypes(types);
        engine = std::make_unique<platform::Engine>(types, nullptr, ".");
        auto& graph = engine->graph();
        columns = static_cast<size_t>(std::ceil(std::sqrt(count * 720.0 / 1280.0)));
        const size_t rows = (static_cast<size_t>(count) + columns - 1) / columns;
        const float dx = 720.f / static_cast<float>(columns);
        const float dy = 1280.f / static_cast<float>(rows);
        for (int i = 0; i < count; ++i) {
            auto& o = graph.createObject("active " + std::to_string(i));
            const auto at = static_cast<size_t>(i);
            const platform::Vec3 home{dx * (0.5f + static_cast<float>(at % columns)),
                                      dy * (0.5f + static_cast<float>(at / columns)), 0};
            o.setPosition(home);
            o.setSize({dx / 2, dy / 2});
            o.addComponent<platform::TriggerArea>().radius = 0.4f * std::min(dx, dy);
            o.addComponent<platform::Image>();
            o.addComponent<platform::Button>();
            o.addComponent<ContactCounter>();
            objects.push_back(o.handle());
            homes.push_back(home);
        }
        for (auto& r : graph.sceneRoots()) engine->adopt(*r);
        engine->wakeShown();
        engine->step(1.0 / 30);
        side = std::min(dx, dy) * 0.6f;
    }

    // Sends every object that has stopped round its square again.
    void keepMoving() {
        if (engine->tweens().active() == objects.size()) return;
        engine->tweens().clear();
        for (size_t i = 0; i < objects.size(); ++i) {
            // Neighbours go round in opposite directions, so they meet.
            const platform::Vec3 h = homes[i];
            const platform::Vec3 a{h.x + side, h.y, 0}, b{h.x, h.y + side, 0};
            const bool turn = (i + i / columns) % 2 == 0;
            engine->tweens().moveAlong(
                {objects[i],
                 {turn ? a : b, {h.x + side, h.y + side, 0}, turn ? b : a, h},
                 side,
                 platform::Easing::Linear,
                 {},
                 ""});
        }
    }
    void clickOne() {
        const platform::GameObject* o = objects[nextClick++ % objects.size()].get();
        if (o) engine->input().queueClick({o->position().x, o->position().y});
    }

    float side = 1;
    size_t columns = 1;
};

void BM_ActiveFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ActiveScene scene(count);
    gContacts = 0;
    for (auto _ : state) {
        scene.keepMoving();
        scene.clickOne();
        scene.engine->step(1.0 / 30);
    }
    state.counters["objects"] = count;
    state.counters["contacts per frame"] =
        benchmark::Counter(static_cast<double>(gContacts), benchmark::Counter::kAvgIterations);
    state.counters["per object"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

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
BENCHMARK(BM_ActiveFrame)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
