#include "platform/backends/web/browser_page.h"

#include <emscripten.h>

#include <memory>

namespace platform::web {

namespace {

// The loop's state lives on the heap for the page's lifetime: main() has returned long
// before the frames run.
void runOne(void* arg) {
    auto& frame = *static_cast<std::function<bool()>*>(arg);
    if (frame()) return;
    emscripten_cancel_main_loop();
    frame = nullptr;
    EM_ASM(if (Module.ludoPage) Module.ludoPage.closed(););
}

}  // namespace

void runEachBrowserFrame(std::function<bool()> frame) {
    static auto* held = new std::function<bool()>();
    *held = std::move(frame);
    // 0 frames a second: the browser's frame rate; no simulated infinite loop, so this
    // returns and main() may end while the page goes on.
    emscripten_set_main_loop_arg(runOne, held, 0, 0);
}

void firstFrameShown() {
    EM_ASM(if (Module.ludoPage) Module.ludoPage.firstFrame(););
}

namespace {

std::function<void(bool)>& savedDataWaiter() {
    static auto* waiter = new std::function<void(bool)>();
    return *waiter;
}

}  // namespace

void whenSavedDataRead(std::function<void(bool kept)> then) {
    savedDataWaiter() = std::move(then);
    EM_ASM(if (Module.ludoPage) Module.ludoPage.awaitSavedData(Module););
}

void startFailed(const std::string& why) {
    EM_ASM(
        {
            if (Module.ludoPage) Module.ludoPage.startFailed(UTF8ToString($0));
        },
        why.c_str());
}

}  // namespace platform::web

// Called by the page once the saved data folder is there (1) or the browser keeps none (0).
extern "C" EMSCRIPTEN_KEEPALIVE void ludo_page_saved_data(int kept) {
    auto then = std::move(platform::web::savedDataWaiter());
    platform::web::savedDataWaiter() = nullptr;
    if (then) then(kept != 0);
}
