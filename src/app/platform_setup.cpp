#include "app/platform_setup.h"

#include "app/desktop_main.h"
#include "app/platform_start.h"
#include "online/online_defaults.h"
#include "online/online_resume.h"
#include "platform/backends/headless/headless_audio_device.h"
#include "platform/backends/sdl/offscreen_capture.h"
#include "platform/capture/frame_capture.h"
#include "platform/capture/screen_capture.h"
#include "platform/core/app_services.h"
#include "platform/core/facilities.h"
#include "platform/standins/ads/ads_sdk.h"
#include "platform/standins/share/share_layer.h"

namespace app {

namespace {

// Screen captures go to the back end's frame capture: the window's while the desktop
// runs (it writes after each drawn frame), else, headless, an offscreen software drawing
// of the frame, made at the first capture and written at the end of each step.
class BackEndFrames : public platform::FrameSource {
  public:
    BackEndFrames(platform::Engine& engine, bool headless) : engine_(engine), headless_(headless) {}

    bool requestFrame(const std::string& path, std::string& error) override {
        auto* frames = engine_.facilities().find<platform::FrameCapture>();
        if (!frames && headless_) {
            auto offscreen = platform::makeOffscreenCapture(engine_, 720, 1280, error);
            if (!offscreen) return false;
            engine_.facilities().install<platform::FrameCapture>(offscreen);
            engine_.setAfterDraw([&engine = engine_] {
                auto* c = engine.facilities().find<platform::FrameCapture>();
                if (c && c->hasPending()) c->performPending(engine.log());
            });
            frames = offscreen.get();
        }
        if (!frames) {
            error = "there is no game window to capture";
            return false;
        }
        frames->requestCapture(path);
        return true;
    }

  private:
    platform::Engine& engine_;
    bool headless_;
};

void installScreenshotSharing(platform::Engine& engine, bool headless) {
    platform::installScreenCapture(engine, std::make_shared<BackEndFrames>(engine, headless));
    // Headless runs record share intents only; the desktop saves and opens the picture.
    platform::ShareLayer::Handler handler;
    if (!headless) handler = platformShareHandler();
    platform::installShareLayer(engine, std::move(handler));
}

}  // namespace

void installPlatformFacilities(platform::Engine& engine, const Options& options) {
    // The house-ads stand-in of the ads SDK; --no-ads leaves it out.
    platform::installAdsSdk(engine, !options.noAds);
    // Headless runs record URLs only; the desktop also hands them to its opener.
    // Sound: the desktop's device (opened after the first frame), or the simulated one.
    if (!options.headless) {
        engine.app().setOpener(platformOpener());
        engine.app().setClipboard(platformClipboard());
        installDesktopFacilities(engine);
    } else {
        platform::headless::installHeadlessAudio(engine);
    }
    installScreenshotSharing(engine, options.headless);
    engine.facilities().install<platform::Network>(platformNetwork());
    // The room server: --server, else (in a windowed run) the one the page came from,
    // else the setting; a room the page's address names opens the join.
    auto defaults = std::make_shared<online::OnlineDefaults>();
    if (!options.headless) {
        defaults->serverUrl = platformServerUrl();
        defaults->serverFixed = !defaults->serverUrl.empty();
        defaults->roomFromLink = platformRoomLink();
    }
    if (!options.server.empty()) {
        defaults->serverUrl = options.server;
        defaults->serverFixed = true;
    }
    engine.facilities().install<online::OnlineDefaults>(defaults);
    // "Resume match" offers a stored online seat too.
    online::installOnlineResume(engine.services());
}

}  // namespace app
