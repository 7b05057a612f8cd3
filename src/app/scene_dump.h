// JSON pictures of a running engine for the runner's `dump` and `prefs` commands:
// objects in hierarchy order with their registered fields, class-level fields, and
// what the platform recorded.
#pragma once

#include "platform/engine/engine.h"
#include "platform/reflect/json_fwd.h"

namespace app {

nlohmann::json dumpObject(platform::GameObject& obj);
// {scene, objects, statics, platform}.
nlohmann::json dumpEngine(platform::Engine& engine);
nlohmann::json dumpPrefs(const platform::PrefsStore& prefs);

}  // namespace app
