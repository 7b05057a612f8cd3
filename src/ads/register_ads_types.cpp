#include "ads/register_ads_types.h"

#include "ads/ads_manager.h"
#include "platform/statics.h"

namespace ads {

void registerAdsTypes(platform::TypeRegistry& registry) {
    registry.add(AdsManager::typeInfo());
    platform::StaticFields::global().add(
        "AdsManager.instance",
        {[] {
             return platform::FieldCodec<platform::Handle<AdsManager>>::toJson(
                 AdsManager::instance);
         },
         [](const nlohmann::json&) {
             throw platform::InvalidArgument(
                 "AdsManager.instance is set by the ads component itself");
         }});
}

}  // namespace ads
