// The start in the browser (web/page.js around SDL's window): the game loads when the
// page has read the saved data, and the page runs its frames; links open in a new tab,
// shares go to the browser's share sheet, the screen keyboard is the page's.
#include <iostream>
#include <memory>

#include "app/desktop_main.h"
#include "app/launcher.h"
#include "app/platform_start.h"
#include "platform/backends/web/browser_keyboard.h"
#include "platform/backends/web/browser_links.h"
#include "platform/backends/web/browser_network.h"
#include "platform/backends/web/browser_page.h"
#include "platform/backends/web/browser_share.h"

namespace app {

// Waits for the page to have read the saved data from the browser's storage, then loads
// the game (as loadGame; from memory when the browser keeps nothing), opens the window
// and hands its frames to the page. Returns at once; a game that cannot load is reported
// to the page.
int startWindowed(const Options& options, const std::string& contentRoot, std::ostream&,
                  const FailureWindow&) {
    // What the start keeps between main() and the page's answer; the game stays with the
    // page for as long as it lives, so this is never freed.
    struct PageStart {
        Options options;
        std::string contentRoot;
        std::unique_ptr<platform::Engine> engine;
    };
    auto* start = new PageStart{options, contentRoot, nullptr};
    // The window opens after the game has loaded, in the same task: opened before, the
    // browser would draw the empty canvas once while the page waits, which costs more than
    // the wait it would fill.
    platform::web::whenSavedDataRead([start](bool kept) {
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

FailureWindow platformFailureWindow() {
    return nullptr;  // the page shows a start that failed (startFailed)
}

std::unique_ptr<platform::ProfileLock> lockProfileFolder(const std::string&) {
    return nullptr;  // the page opens the game in one tab at a time (a Web Lock)
}

// The folder page.js keeps in the browser's storage (it names it with --data-dir too).
std::string platformDataFolder() {
    return "/ludo-data";
}

platform::AppServices::Opener platformOpener() {
    return platform::web::openInBrowser;  // a new tab, https store links
}

std::shared_ptr<platform::Network> platformNetwork() {
    return platform::web::browserNetwork();  // the page's own WebSocket objects
}

std::string platformServerUrl() {
    return platform::web::pageServerUrl();
}
std::string platformRoomLink() {
    return platform::web::pageQueryValue("room");
}

platform::ShareLayer::Handler platformShareHandler() {
    return platform::web::browserShareHandler();
}

platform::AppServices::Clipboard platformClipboard() {
    return platform::web::copyInBrowser;
}

platform::sdl::SoundPresence platformSoundPresence() {
    return platform::sdl::SoundPresence::AlwaysThere;  // the browser's Web Audio
}

void adaptWindowToPlatform(platform::sdl::DesktopConfig& config) {
    // The browser runs the frames, and the page hears of the first one.
    config.driveFrames = platform::web::runEachBrowserFrame;
    config.firstFrame = platform::web::firstFrameShown;
    config.screenKeyboard = platform::web::showScreenKeyboard;
    config.x11WithoutWayland = false;  // the browser's own video driver
}

}  // namespace app
