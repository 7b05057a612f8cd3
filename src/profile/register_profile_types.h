// Adds the shell's component types to the registry and its class-level field
// ("VexaGameManager.instance") to the static field table.
#pragma once

#include "platform/reflect/type_registry.h"

namespace profile {

void registerProfileTypes(platform::TypeRegistry& registry);

}  // namespace profile
