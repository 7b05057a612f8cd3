/*
 * Fills one type registry by handing it to the platform's registration function and then to that
 * of each game folder in turn. Nothing is kept here: the registry belongs to the caller, and the
 * calls run in the order written.
 */
#include "app/register_types.h"

#include "ads/register_ads_types.h"
#include "emotes/register_emotes_types.h"
#include "match/register_match_types.h"
#include "menu/register_menu_types.h"
#include "online/register_online_types.h"
#include "platform/engine/engine_types.h"
#include "presentation/register_presentation_types.h"
#include "profile/register_profile_types.h"
#include "settings/register_settings_types.h"
#include "share/register_share_types.h"

// Each game folder adds its own types with one line below.

namespace app {

void registerAllTypes(platform::TypeRegistry& registry) {
    // The platform's types go in ahead of the game's; a new folder needs its include above and its
    // call below.
    platform::registerPlatformTypes(registry);
    ads::registerAdsTypes(registry);
    emotes::registerEmotesTypes(registry);
    presentation::registerPresentationTypes(registry);
    menu::registerMenuTypes(registry);
    match::registerMatchTypes(registry);
    profile::registerProfileTypes(registry);
    share::registerShareTypes(registry);
    settings::registerSettingsTypes(registry);
    online::registerOnlineTypes(registry);
}

}  // namespace app
