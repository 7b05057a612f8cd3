// Adds the settings screen, the colour-blind aid and the rules screen to the registry.
#pragma once

#include "platform/reflect/type_registry.h"

namespace settings {

void registerSettingsTypes(platform::TypeRegistry& registry);

}  // namespace settings
