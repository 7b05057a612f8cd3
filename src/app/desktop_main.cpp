#include "app/desktop_main.h"

#include <cstdlib>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <system_error>

#include "app/headless_demo_hint.h"
#include "app/headless_runner.h"
#include "app/launcher.h"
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

namespace {

// The window's settings from the options; nullopt (after a line on stderr) when the test
// timeline in the environment cannot be read.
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
#if defined(__EMSCRIPTEN__)
    // In a web page the browser runs the frames, and the page hears of the first one.
    config.driveFrames = platform::web::runEachBrowserFrame;
    config.firstFrame = platform::web::firstFrameShown;
#endif
    return config;
}

}  // namespace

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
        if (const int status = runScript(engine, script, std::cout, std::cerr); status != 0)
            return status;
    }
    return platform::sdl::runDesktop(engine, *config);
}

#if !defined(__EMSCRIPTEN__)  // the browser build has no threads
int runDesktopWhileLoading(const Options& options, const std::string& contentRoot,
                           std::ostream& err) {
    auto config = desktopConfigFor(options, contentRoot);
    if (!config) return 2;
    // A start that keeps its profile keeps the first screen's texts beside it too, and
    // renders those the last start kept while the game loads.
    if (keepsProfile(options))
        config->firstScreenTexts = dataFolderFor(options) + "/first-screen-texts";
    // The game loads (the saved profile checked, the first scene read and woken) on its
    // own thread while this one opens the window: both wait on different things, the
    // disk and the display. Nothing of the engine is touched here until it is handed over,
    // and loading touches nothing of SDL: the sound device opens after the first frame
    // (no scene plays a sound while it loads; one that did would open SDL's audio on the
    // loading thread while this one starts its video).
    std::future<LoadedGame> loading;
    platform::sdl::OpenedWindow window = platform::sdl::openDesktopWindow(*config, [&] {
        const auto load = [&] { return loadGame(options, contentRoot); };
        try {
            loading = std::async(std::launch::async, load);
        } catch (const std::system_error&) {
            loading = std::async(std::launch::deferred, load);  // no thread to be had: in turn
        }
    });
    LoadedGame game = loading.get();
    if (!game.engine) {
        err << game.error;
        return 1;
    }
    return platform::sdl::runDesktop(*game.engine, *config, std::move(window));
}
#endif

#if defined(__EMSCRIPTEN__)
int runInPage(const Options& options, const std::string& contentRoot) {
    // What the start keeps between main() and the page's answer; the game stays with the
    // page for as long as it lives.
    struct PageStart {
        Options options;
        std::string contentRoot;
        std::unique_ptr<platform::Engine> engine;
    };
    static auto* start = new PageStart{options, contentRoot, nullptr};
    // The window opens after the game has loaded, in the same task: opened before, the
    // browser would draw the empty canvas once while the page waits, which costs more than
    // the wait it would fill.
    platform::web::whenSavedDataRead([](bool kept) {
        if (!kept) start->options.memoryPrefs = true;
        LoadedGame game = loadGame(start->options, start->contentRoot);
        if (!game.engine) {
            std::cerr << game.error;
            platform::web::startFailed(game.error);
            return;
        }
        start->engine = std::move(game.engine);
        if (runDesktopApp(start->options, *start->engine) != 0)
            platform::web::startFailed("the game window could not be opened");
    });
    return 0;
}
#endif

}  // namespace app
