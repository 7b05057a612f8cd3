/*
 * Registers the ads component's type, and its static field under the key that
 * AdsManager::instance() looks up.
 */
#include "ads/register_ads_types.h"

#include "ads/ads_manager.h"
#include "platform/reflect/static_fields.h"

namespace ads {

void registerAdsTypes(platform::TypeRegistry& registry) {
    registry.add(AdsManager::typeInfo());
    registry.statics().addInstance<AdsManager>(AdsManager::kInstanceField);
}

}  // namespace ads
