// Registers every component type that scene files can name.
#pragma once

#include "platform/reflect/type_registry.h"

namespace app {

void registerAllTypes(platform::TypeRegistry& registry);

}  // namespace app
