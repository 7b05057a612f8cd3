// Adds the ads component type to the registry and its class-level field
// ("AdsManager.instance") to the static field table.
#pragma once

#include "platform/reflect/type_registry.h"

namespace ads {

void registerAdsTypes(platform::TypeRegistry& registry);

}  // namespace ads
