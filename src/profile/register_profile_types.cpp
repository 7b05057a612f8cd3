#include "profile/register_profile_types.h"

#include "platform/statics.h"
#include "profile/vexa_game_manager.h"

namespace profile {

void registerProfileTypes(platform::TypeRegistry& registry) {
    registry.add(VexaGameManager::typeInfo());
    platform::StaticFields::global().add(
        "VexaGameManager.instance",
        {[] {
             return platform::FieldCodec<platform::Handle<VexaGameManager>>::toJson(
                 VexaGameManager::instance);
         },
         [](const nlohmann::json&) {
             throw platform::InvalidArgument("VexaGameManager.instance is set by the shell itself");
         }});
}

}  // namespace profile
