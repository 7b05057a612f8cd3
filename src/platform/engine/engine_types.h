// The component types the engine itself provides to scene files.
#pragma once

#include "platform/reflect/type_registry.h"

namespace platform {

// Adds the engine's own types (widgets, trigger areas, scene links, toggles, audio
// source) to `r`. The descriptions are constants of the program: `r` may outlive any
// engine and serve several.
void registerPlatformTypes(TypeRegistry& r);

}  // namespace platform
