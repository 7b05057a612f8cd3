// The start of the desktop (Linux, SDL's window): the game loads on a thread of its own
// while the window opens; the data folder, links and shares are the Linux desktop's.
#include <future>
#include <system_error>

#include "app/desktop_main.h"
#include "app/launcher.h"
#include "app/platform_start.h"
#include "platform/backends/linux_desktop/desktop_opener.h"
#include "platform/backends/linux_desktop/share_desktop.h"
#include "platform/backends/linux_desktop/xdg_data_folder.h"
#include "platform/backends/sdl/clipboard.h"
#include "platform/backends/sdl/desktop_runner.h"
#include "platform/backends/sdl/error_window.h"
#include "platform/backends/sockets/socket_network.h"

namespace app {

namespace {

// The desktop from the start: loads the game (as loadGame) while the window opens, then
// runs it as runDesktopApp does. Not for a screenshot script, which runs before the window.
int runDesktopWhileLoading(const Options& options, const std::string& contentRoot,
                           std::ostream& err, const FailureWindow& failureWindow) {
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
        window.reset();  // the game's window goes before the message's comes
        return reportStartFailure(game.error, err, failureWindow);
    }
    return platform::sdl::runDesktop(*game.engine, *config, std::move(window));
}

}  // namespace

int startWindowed(const Options& options, const std::string& contentRoot, std::ostream& err,
                  const FailureWindow& failureWindow) {
    if (options.screenshotScript.empty())
        return runDesktopWhileLoading(options, contentRoot, err, failureWindow);
    LoadedGame game = loadGame(options, contentRoot);
    if (!game.engine) return reportStartFailure(game.error, err, failureWindow);
    return runDesktopApp(options, *game.engine);
}

FailureWindow platformFailureWindow() {
    return [](const std::string& message) {
        platform::sdl::showErrorWindow("Ludo cannot start", message);
    };
}

std::unique_ptr<platform::ProfileLock> lockProfileFolder(const std::string& folder) {
    return std::make_unique<platform::ProfileLock>(folder);
}

std::string platformDataFolder() {
    return platform::defaultDataFolder("ludo");
}

platform::AppServices::Opener platformOpener() {
    return platform::openWithDesktopOpener;
}

std::shared_ptr<platform::Network> platformNetwork() {
    return platform::sockets::makeSocketNetwork();
}

std::string platformServerUrl() {
    return "";
}
std::string platformRoomLink() {
    return "";
}

platform::ShareLayer::Handler platformShareHandler() {
    auto settings = platform::defaultDesktopShareSettings();
    settings.copyText = platform::sdl::copyToClipboard;  // a text alone: an invitation
    return platform::desktopShareHandler(std::move(settings));
}

platform::AppServices::Clipboard platformClipboard() {
    return platform::sdl::copyToClipboard;
}

platform::sdl::SoundPresence platformSoundPresence() {
    return platform::sdl::SoundPresence::LookFirst;
}

void adaptWindowToPlatform(platform::sdl::DesktopConfig&) {}  // the window's defaults

}  // namespace app
