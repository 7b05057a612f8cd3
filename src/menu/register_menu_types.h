// Adds the menu's component types to the registry and its class-level fields
// ("MainMenuManager.howManyPlayers") to the static field table.
#pragma once

#include "platform/reflect/type_registry.h"

namespace menu {

void registerMenuTypes(platform::TypeRegistry& registry);

}  // namespace menu
