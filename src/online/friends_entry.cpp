/*
 * Takes the player from the first screen to the menu: it raises the flag in the engine's
 * FriendsRequest, then loads the menu scene, where FriendsScreen::start takes the flag down.
 */
#include "online/friends_entry.h"

#include "online/friends_request.h"
#include "online/online_defaults.h"
#include "platform/core/facilities.h"
#include "platform/core/services.h"
#include "platform/engine/scene_manager.h"
#include "shared/shared_names.h"

namespace online {

const platform::TypeInfo& FriendsEntry::typeInfo() {
    static const platform::TypeInfo info = platform::TypeInfo::of<FriendsEntry>("FriendsEntry")
                                               .op("OpenFriends", &FriendsEntry::OpenFriends);
    return info;
}

void FriendsEntry::start() {
    const auto* d = services().facilities.find<OnlineDefaults>();
    // The code is only looked at here; FriendsScreen::start empties it when it joins.
    if (d && !d->roomFromLink.empty()) OpenFriends();
}

void FriendsEntry::OpenFriends() {
    services().facilities.state<FriendsRequest>().open = true;
    services().scenes.load(shared::kMenuScene);
}

}  // namespace online
