/*
 * Adds the type descriptions of the online client, its board and the two friends components to the
 * registry it is given.
 */
#include "online/register_online_types.h"

#include "online/friends_entry.h"
#include "online/friends_screen.h"
#include "online/online_board.h"
#include "online/online_play.h"
#include "platform/reflect/type_registry.h"

namespace online {

void registerOnlineTypes(platform::TypeRegistry& registry) {
    registry.add(OnlinePlay::typeInfo());
    registry.add(OnlineBoard::typeInfo());
    registry.add(FriendsScreen::typeInfo());
    registry.add(FriendsEntry::typeInfo());
}

}  // namespace online
