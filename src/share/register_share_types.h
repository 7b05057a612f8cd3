// Adds the sharing component types to the registry.
#pragma once

#include "platform/reflect/type_registry.h"

namespace share {

void registerShareTypes(platform::TypeRegistry& registry);

}  // namespace share
