/*
 * Registers the ads component's type and the address of its static handle, so look-ups follow
 * later changes.
 */
#include "ads/register_ads_types.h"

#include "ads/ads_manager.h"
#include "platform/reflect/static_fields.h"

namespace ads {

void registerAdsTypes(platform::TypeRegistry& registry) {
    registry.add(AdsManager::typeInfo());
    platform::StaticFields::global().addInstance("AdsManager.instance", &AdsManager::instance);
}

}  // namespace ads
