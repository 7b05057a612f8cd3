// What the "Play with friends" screens say, as plain functions of the room and the link:
// the code a player typed made fit to send, each lobby seat's lines and dot, the line
// about the link or a refusal, the spectators' line and the invitation's text and link.
// No engine: the screen calls them every frame and tests call them with made-up rooms.
#pragma once

#include <optional>
#include <string>

#include "online/online_session.h"
#include "online/room_view.h"
#include "protocol/messages.h"

namespace online {

// The typed code in capitals without blanks, or nullopt when it is not 6 characters of
// letters and digits.
std::optional<std::string> roomCodeOf(const std::string& typed);

// The words for a colour, "Red" to "Yellow".
std::string colourWord(protocol::Colour c);

// One seat of the lobby as shown: its player's name (or who is awaited), what they are
// doing, the dot's colour ("#RRGGBB"; online green, away amber, else grey), the avatar's
// picture ("" for none) and the avatar's fill (white under a picture, else the seat's
// colour).
struct SeatLines {
    std::string name;
    std::string state;
    std::string dot;
    std::string avatarPicture;
    std::string avatarFill;
};
SeatLines seatLines(const RoomView& room, const protocol::SeatInfo& seat);

// The picture of avatar `n` as the menu shows it ("" outside the six).
std::string avatarPicture(int n);

// What the link or the server's last refusal says to the player, or "" when all is
// well or a request is on its way: a server out of reach, a link lost and being tried
// again, a refused request.
std::string linkNote(const OnlineSession& session, double now);

// "2 watching" / "You are watching" / "".
std::string spectatorLine(const RoomView& room);

// The page of the site that the room server at `serverUrl` serves (ws:// to http://,
// wss:// to https://, without the /ws path), opened on the join of `code`.
std::string inviteLink(const std::string& serverUrl, const std::string& code);
// The invitation a friend receives: the code and the link.
std::string inviteText(const std::string& serverUrl, const std::string& code);

}  // namespace online
