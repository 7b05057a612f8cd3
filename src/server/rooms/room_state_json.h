// A room's stored form: RoomState as JSON text and back, for the room store's snapshots.
// roomFromJson throws std::runtime_error naming the field when the text is not a room
// this version wrote.
#pragma once

#include <string>

#include "server/rooms/room_state.h"

namespace server {

std::string roomToJson(const RoomState& room);
RoomState roomFromJson(const std::string& text);

}  // namespace server
