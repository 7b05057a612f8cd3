// The words of "Play with friends": typed codes made fit, the invitation's link, each
// seat's lines.
#include "online/friends_texts.h"

#include <gtest/gtest.h>

namespace {

using namespace protocol;

// Spaces are dropped, even inside the code, and letters are raised to capitals. Five or seven
// characters are refused, and so is a hyphen. The last case is six bytes long but ends in a
// two-byte letter, so counting bytes is not enough to accept it.
TEST(FriendsTextsTest, ATypedCodeIsSixLettersOrDigitsInCapitals) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"k7qx2m", "K7QX2M"},           {" K7Q X2M ", "K7QX2M"},  {"K7QX2", std::nullopt},
        {"K7QX2MM", std::nullopt},      {"K7-X2M", std::nullopt}, {"", std::nullopt},
        {"K7QX\xC3\xA9", std::nullopt},
    };
    for (const auto& [typed, code] : cases) EXPECT_EQ(online::roomCodeOf(typed), code) << typed;
}

// ws becomes http and wss becomes https; host and port stay, the path is dropped whether it is
// "/ws" or "/", and the code goes into the query.
TEST(FriendsTextsTest, TheInvitationLinksToTheSiteTheRoomServerServes) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"ws://127.0.0.1:8080/ws", "http://127.0.0.1:8080/?room=K7QX2M"},
        {"wss://ludo.example/ws", "https://ludo.example/?room=K7QX2M"},
        {"ws://127.0.0.1:9000/", "http://127.0.0.1:9000/?room=K7QX2M"},
    };
    for (const auto& [server, link] : cases) EXPECT_EQ(online::inviteLink(server, "K7QX2M"), link);
}

TEST(FriendsTextsTest, SeatsSayWhoPlaysThemAndWhetherTheyAreThere) {
    online::RoomView view;
    RoomInfo room;
    room.code = "K7QX2M";
    room.host = Colour::Red;
    room.seats = {{Colour::Red, SeatKind::Person, true, "Asha", 3},
                  {Colour::Blue, SeatKind::Person, true, "Ben", 42},
                  {Colour::Green, SeatKind::Person, false, {}, {}},
                  {Colour::Yellow, SeatKind::Hard, false, {}, {}}};
    // The welcome gives this player the blue seat, which is why Ben's line ends in "(you)".
    view.apply({1, Welcome{"K7QX2M", Colour::Blue, std::string(32, 'a'), false}}, 0);
    view.apply({1, Lobby{room}}, 0);
    // Green and yellow have no presence entry, so their lines must come from the seat itself: a
    // person's seat not yet taken waits for a friend, a computer's seat names its level.
    view.apply(
        {1, Presence{{{Colour::Red, SeatState::Away, 20000}, {Colour::Blue, SeatState::Online, {}}},
                     0}},
        0);
    struct Case {
        std::string name, state, dot, picture;
    };
    // Rows follow the order of room.seats, as the loop pairs them by index. Avatar 3 has a
    // picture, while 42 gives an empty path and no error.
    const std::vector<Case> cases{
        {"Asha", "Red, away, host", "#FFB300", "Assets/Pictures/avatars/cat.png"},
        {"Ben (you)", "Blue, online", "#66BB6A", ""},
        {"Waiting for a friend...", "Green", "#78909C", ""},
        {"Computer", "Yellow, hard level", "#78909C", ""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto l = online::seatLines(view, room.seats[i]);
        EXPECT_EQ(l.name, cases[i].name);
        EXPECT_EQ(l.state, cases[i].state);
        EXPECT_EQ(l.dot, cases[i].dot);
        EXPECT_EQ(l.avatarPicture, cases[i].picture);
    }
}

}  // namespace
