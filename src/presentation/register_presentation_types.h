// Registers the presentation's component types.
#pragma once

#include "platform/reflect/type_registry.h"

namespace presentation {

void registerPresentationTypes(platform::TypeRegistry& registry);

}  // namespace presentation
