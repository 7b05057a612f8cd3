#include "app/launcher.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/desktop_main.h"
#include "app/dice_record.h"
#include "app/headless_runner.h"
#include "app/platform_setup.h"
#include "app/register_types.h"
#include "app/version.h"
#include "platform/backends/linux_desktop/xdg_data_folder.h"
#include "platform/core/files.h"
#include "platform/core/random.h"

namespace app {

namespace {

platform::TypeRegistry& registry() {
    static platform::TypeRegistry r = [] {
        platform::TypeRegistry t;
        registerAllTypes(t);
        return t;
    }();
    return r;
}

}  // namespace

std::unique_ptr<platform::Engine> makeEngine(const Options& options,
                                             const std::string& contentRoot) {
    std::string dataDir = options.dataDir;
    std::unique_ptr<platform::PrefsStore> prefs;
    const bool persistent = !options.memoryPrefs && (!options.headless || !options.dataDir.empty());
    if (dataDir.empty() && !options.headless) dataDir = platform::defaultDataFolder("ludo");
    if (!dataDir.empty()) std::filesystem::create_directories(dataDir);
    if (persistent) prefs = platform::openSqlitePrefsStore(dataDir + "/prefs.sqlite3");
    auto engine = std::make_unique<platform::Engine>(registry(), std::move(prefs), contentRoot);
    engine->app().setDataFolder(dataDir);
    engine->app().setProductName("com.ludo.desktop");
    installPlatformFacilities(*engine, options);
    installDiceRecord(*engine);
    return engine;
}

int launch(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::string error;
    auto options = parseOptions(argc, argv, error);
    if (!options) {
        err << "ludo: " << error << "\n";
        return 2;
    }
    if (options->help) {
        out << usage();
        return 0;
    }
    if (options->version) {
        out << "ludo " << kVersion << "\n";
        return 0;
    }
    if (options->seed) platform::setRandomSeed(*options->seed);
    const std::string root =
        options->contentRoot.empty()
            ? platform::findContentRoot(platform::runningExecutable(argc > 0 ? argv[0] : ""))
            : options->contentRoot;

    std::unique_ptr<platform::Engine> engine;
    try {
        engine = makeEngine(*options, root);
    } catch (const std::exception& e) {
        err << "ludo: " << e.what() << "\n";
        return 1;
    }
    // The desktop prints problems; the game's diagnostic lines only with --verbose.
    if (!options->headless)
        engine->log().addSink(platform::stderrSink(options->verbose ? platform::LogLevel::Info
                                                                    : platform::LogLevel::Warning));
    if (auto r = engine->scenes().loadNow(options->scene); !r.ok()) {
        err << "ludo: " << r.error << "\n";
        return 1;
    }
#if defined(__EMSCRIPTEN__)
    // In a web page the frames run after main() has returned: the engine stays with the page.
    static std::unique_ptr<platform::Engine> pageEngine;
    if (!options->headless) {
        pageEngine = std::move(engine);
        return runDesktopApp(*options, *pageEngine);
    }
#endif
    if (!options->headless) return runDesktopApp(*options, *engine);

    if (options->script == "-") return runScript(*engine, std::cin, out, err);
    std::ifstream script(options->script);
    if (!script) {
        err << "ludo: cannot open the script " << options->script << "\n";
        return 2;
    }
    return runScript(*engine, script, out, err);
}

}  // namespace app
