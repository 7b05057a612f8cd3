#include "app/desktop_main.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/headless_runner.h"
#include "platform/audio/audio_device.h"
#include "platform/backends/sdl/audio_output.h"
#include "platform/backends/sdl/desktop_runner.h"
#include "platform/backends/sdl/timeline.h"
#include "platform/backends/web/browser_page.h"

namespace app {

void installDesktopFacilities(platform::Engine& engine) {
    if (engine.facilities().find<platform::AudioDevice>()) return;
    engine.facilities().install<platform::AudioDevice>(
        std::make_shared<platform::sdl::DeferredAudioDevice>(
            [&engine] { return platform::sdl::openAudioDevice(engine.files(), engine.log()); }));
}

int runDesktopApp(const Options& options, platform::Engine& engine) {
    installDesktopFacilities(engine);

    platform::sdl::DesktopConfig config;
    config.windowWidth = options.windowWidth;
    config.windowHeight = options.windowHeight;
    config.screenshotPath = options.screenshot;
    config.screenshotAfter = options.screenshotAfter;
    if (const char* timeline = std::getenv("LUDO_TEST_TIMELINE")) {
        std::string error;
        auto steps = platform::sdl::parseTimeline(timeline, error);
        if (!steps) {
            std::cerr << "ludo: LUDO_TEST_TIMELINE: " << error << "\n";
            return 2;
        }
        config.timeline = std::move(*steps);
    }

    if (!options.screenshotScript.empty()) {
        // Bring the game to the moment to picture, at the headless pace, then open the
        // window on it.
        std::ifstream script(options.screenshotScript);
        if (!script) {
            std::cerr << "ludo: cannot open the script " << options.screenshotScript << "\n";
            return 2;
        }
        if (const int status = runScript(engine, script, std::cout, std::cerr); status != 0)
            return status;
    }
#if defined(__EMSCRIPTEN__)
    // In a web page the browser runs the frames, and the page hears of the first one.
    config.driveFrames = platform::web::runEachBrowserFrame;
    config.firstFrame = platform::web::firstFrameShown;
#endif
    return platform::sdl::runDesktop(engine, config);
}

}  // namespace app
