#include "profile/register_profile_types.h"

#include "platform/reflect/static_fields.h"
#include "profile/app_shell.h"

namespace profile {

void registerProfileTypes(platform::TypeRegistry& registry) {
    registry.add(VexaGameManager::typeInfo());
    platform::StaticFields::global().addInstance("VexaGameManager.instance",
                                                 &VexaGameManager::instance);
}

}  // namespace profile
