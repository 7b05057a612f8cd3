#include "app/platform_setup.h"

#include "platform/app_services.h"
#include "platform/headless/headless_audio_device.h"

namespace app {

void installPlatformFacilities(platform::Engine& engine, const Options& options) {
    // Headless runs record URLs only; the desktop also hands them to its opener.
    if (!options.headless) engine.app().setOpener(platform::openWithDesktopOpener);
    if (options.headless) platform::headless::installHeadlessAudio(engine);
}

}  // namespace app
