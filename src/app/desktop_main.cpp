/*
 * Puts an engine into a window: it installs the sound output, builds the window's configuration
 * from options and environment, and hands both to the SDL runner. A screenshot script is first run
 * headless to its end, so the window opens on the state it leaves. Exit status 2 marks an
 * unreadable timeline or a script file that does not open.
 */
#include "app/desktop_main.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/headless_demo_hint.h"
#include "app/headless_runner.h"
#include "app/platform_start.h"
#include "platform/audio/audio_device.h"
#include "platform/backends/sdl/audio_output.h"
#include "platform/backends/sdl/desktop_runner.h"
#include "platform/backends/sdl/timeline.h"

namespace app {

void installDesktopFacilities(platform::Engine& engine) {
    if (engine.facilities().find<platform::AudioDevice>()) return;
    engine.facilities().install<platform::AudioDevice>(
        std::make_shared<platform::sdl::DeferredAudioDevice>([&engine] {
            return platform::sdl::openAudioDevice(engine.files(), engine.log(),
                                                  platformSoundPresence());
        }));
}

std::optional<platform::sdl::DesktopConfig> desktopConfigFor(const Options& options,
                                                             const std::string& contentRoot) {
    platform::sdl::DesktopConfig config;
    config.noDisplayAdvice = headlessDemoHint(contentRoot);
    config.windowWidth = options.windowWidth;
    config.windowHeight = options.windowHeight;
    config.screenshotPath = options.screenshot;
    config.screenshotAfter = options.screenshotAfter;
    if (const char* timeline = std::getenv("LUDO_TEST_TIMELINE")) {
        std::string error;
        auto steps = platform::sdl::parseTimeline(timeline, error);
        if (!steps) {
            std::cerr << "ludo: LUDO_TEST_TIMELINE: " << error << "\n";
            return std::nullopt;
        }
        config.timeline = std::move(*steps);
    }
    // Comes last so that the platform can override what the options set.
    adaptWindowToPlatform(config);
    return config;
}

int runDesktopApp(const Options& options, platform::Engine& engine) {
    installDesktopFacilities(engine);
    auto config = desktopConfigFor(options, engine.files().contentRoot());
    if (!config) return 2;
    if (!options.screenshotScript.empty()) {
        // Bring the game to the moment to picture, at the headless pace, then open the
        // window on it.
        std::ifstream script(options.screenshotScript);
        if (!script) {
            std::cerr << "ludo: cannot open the script " << options.screenshotScript << "\n";
            return 2;
        }
        // A failing script ends the run with its own status, before any window opens.
        if (const int status = runScript(engine, script, std::cout, std::cerr); status != 0)
            return status;
    }
    return platform::sdl::runDesktop(engine, *config);
}

}  // namespace app
