/*
 * Turns the command line into a running game. launch() parses the options, finds the content,
 * locks the profile folder and then either hands over to the desktop start or loads an engine and
 * feeds it the script. The lock and the store both take their folder from dataFolderFor and their
 * condition from keepsProfile, so they must go on using the same two functions. Bad options or a
 * script that cannot be opened give status 2, a failed start gives 1.
 */
#include "app/launcher.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/dice_record.h"
#include "app/headless_runner.h"
#include "app/platform_setup.h"
#include "app/platform_start.h"
#include "app/register_types.h"
#include "app/version.h"
#include "platform/core/files.h"
#include "platform/core/random.h"
#include "platform/prefs/profile_lock.h"

namespace app {

namespace {

// Filled once, on first use, and kept until the program ends, so engines can be given it without
// registering the types again.
platform::TypeRegistry& registry() {
    static platform::TypeRegistry r = [] {
        platform::TypeRegistry t;
        registerAllTypes(t);
        return t;
    }();
    return r;
}

}  // namespace

LoadedGame loadGame(const Options& options, const std::string& contentRoot) {
    LoadedGame game;
    try {
        // Whatever makeEngine throws as a std::exception, a folder that cannot be created as well
        // as a store that cannot be opened, becomes text here; callers test only `engine`.
        game.engine = makeEngine(options, contentRoot);
    } catch (const std::exception& e) {
        game.error = std::string("ludo: ") + e.what() + "\n";
        return game;
    }
    // The desktop prints problems; the game's diagnostic lines only with --verbose.
    if (!options.headless)
        game.engine->log().addSink(platform::stderrSink(
            options.verbose ? platform::LogLevel::Info : platform::LogLevel::Warning));
    // The first scene is loaded at once, so its failure is known before the game is handed out.
    // The engine is then dropped, because a null engine is what marks a failed load.
    if (auto r = game.engine->scenes().loadNow(options.scene); !r.ok()) {
        game.error = "ludo: " + r.error + "\n";
        game.engine.reset();
    }
    return game;
}

std::string dataFolderFor(const Options& options) {
    if (!options.dataDir.empty() || options.headless) return options.dataDir;
    return platformDataFolder();
}

bool keepsProfile(const Options& options) {
    // --memory-style preferences win over a data folder: with `memoryPrefs` set the answer is
    // false even when `dataDir` is given. Without it, a desktop run keeps its profile and a
    // headless one does so only with a `dataDir`.
    return !options.memoryPrefs && (!options.headless || !options.dataDir.empty());
}

std::unique_ptr<platform::Engine> makeEngine(const Options& options,
                                             const std::string& contentRoot) {
    const std::string dataDir = dataFolderFor(options);
    std::unique_ptr<platform::PrefsStore> prefs;
    // The folder must exist before the store inside it is opened. It is created for in-memory
    // preferences too, since it also serves as the application's data folder.
    if (!dataDir.empty()) std::filesystem::create_directories(dataDir);
    if (keepsProfile(options)) prefs = platform::openSqlitePrefsStore(dataDir + "/prefs.sqlite3");
    auto engine = std::make_unique<platform::Engine>(registry(), std::move(prefs), contentRoot);
    if (options.seed) engine->random().seed(*options.seed);
    engine->app().setDataFolder(dataDir);
    engine->app().setProductName("com.ludo.desktop");
    installPlatformFacilities(*engine, options);
    installDiceRecord(*engine);
    return engine;
}

int reportStartFailure(const std::string& error, std::ostream& err,
                       const FailureWindow& failureWindow) {
    err << error << std::flush;
    if (failureWindow) {
        std::string message = error;
        // Only a prefix at the very start is cut: "ludo: no such scene\n" is shown as "no such
        // scene".
        if (message.rfind("ludo: ", 0) == 0) message.erase(0, 6);
        while (!message.empty() && message.back() == '\n') message.pop_back();
        failureWindow(message);
    }
    return 1;
}

int launch(int argc, char** argv, std::ostream& out, std::ostream& err) {
    return launch(argc, argv, out, err, platformFailureWindow());
}

int launch(int argc, char** argv, std::ostream& out, std::ostream& err,
           const FailureWindow& windowedFailureWindow) {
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
    const std::string root =
        options->contentRoot.empty()
            ? platform::findContentRoot(platform::runningExecutable(argc > 0 ? argv[0] : ""))
            : options->contentRoot;

    // An empty function here keeps a headless failure on `err` alone; reportStartFailure tests for
    // it.
    const FailureWindow failureWindow = options->headless ? nullptr : windowedFailureWindow;
    // One game per profile folder, taken before anything of the game starts: a second
    // start changes nothing and opens no window. Held until the program ends.
    std::unique_ptr<platform::ProfileLock> profileLock;
    if (keepsProfile(*options)) {
        try {
            profileLock = lockProfileFolder(dataFolderFor(*options));
        } catch (const platform::PrefsError& e) {
            return reportStartFailure(std::string("ludo: ") + e.what() + "\n", err, failureWindow);
        }
    }
    if (!options->headless) return startWindowed(*options, root, err, failureWindow);
    // Declared after `profileLock` and so destroyed before it: the engine is gone by the time the
    // folder is released to another start.
    LoadedGame game = loadGame(*options, root);
    if (!game.engine) return reportStartFailure(game.error, err, failureWindow);
    auto& engine = game.engine;

    if (options->script == "-") return runScript(*engine, std::cin, out, err);
    std::ifstream script(options->script);
    if (!script) {
        err << "ludo: cannot open the script " << options->script << "\n";
        return 2;
    }
    return runScript(*engine, script, out, err);
}

}  // namespace app
