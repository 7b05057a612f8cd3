// Registers the online folder's component types.
#pragma once

namespace platform {
class TypeRegistry;
}

namespace online {

void registerOnlineTypes(platform::TypeRegistry& registry);

}  // namespace online
