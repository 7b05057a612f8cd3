// Adds the menu's component types to the registry and declares their class-level fields
// ("MainMenuManager.howManyPlayers"), of which each engine keeps its own value.
#pragma once

#include "platform/reflect/type_registry.h"

namespace menu {

void registerMenuTypes(platform::TypeRegistry& registry);

}  // namespace menu
