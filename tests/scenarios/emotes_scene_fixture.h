// The real game's scenes, headless, for the emote and radio scenarios: an engine made as
// the `ludo --headless` runner makes it, with clicks at objects' centres and game time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/launcher.h"
#include "app/options.h"
#include "emotes/emotes_and_radio.h"
#include "platform/audio/audio_device.h"
#include "platform/backends/headless/headless_audio_device.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"

namespace emote_scenario {

class SceneTest : public ::testing::Test {
  protected:
    explicit SceneTest(const std::string& scene) {
        app::Options options;
        options.headless = true;
        options.memoryPrefs = true;
        engine = app::makeEngine(options, LUDO_CONTENT_ROOT_FOR_TESTS);
        const auto loaded = engine->scenes().loadNow(scene);
        EXPECT_TRUE(loaded.ok()) << loaded.error;
    }

    void frame() { engine->step(1.0 / 30); }
    void wait(double seconds) {
        const double end = engine->clock().time + seconds;
        while (engine->clock().time < end - 1e-9) frame();
    }
    platform::GameObject& object(const std::string& name) {
        auto h = engine->graph().findAny(name);
        if (!h) throw std::runtime_error("no object " + name);
        return *h;
    }
    // A click at the object's centre, through the input of the next frame.
    void click(const std::string& name) {
        const auto p = object(name).position();
        engine->input().queueClick({p.x, p.y});
        frame();
    }
    platform::headless::HeadlessAudioDevice& audio() {
        return static_cast<platform::headless::HeadlessAudioDevice&>(
            engine->facilities().get<platform::AudioDevice>());
    }

    std::unique_ptr<platform::Engine> engine;
};

}  // namespace emote_scenario
