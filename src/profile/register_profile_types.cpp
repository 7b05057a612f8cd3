#include "profile/register_profile_types.h"

#include "platform/statics.h"
#include "profile/vexa_game_manager.h"

namespace profile {

void registerProfileTypes(platform::TypeRegistry& registry) {
    registry.add(VexaGameManager::typeInfo());
    platform::StaticFields::global().addInstance("VexaGameManager.instance",
                                                 &VexaGameManager::instance);
}

}  // namespace profile
