// Installs the platform stand-ins of a run (audio, ads, share, capture, URL opener) for
// the desktop or the headless back end.
#pragma once

#include "app/options.h"
#include "platform/engine/engine.h"

namespace app {

void installPlatformFacilities(platform::Engine& engine, const Options& options);

}  // namespace app
