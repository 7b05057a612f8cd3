// One room on its own, with time given by hand: deadlines hand a turn to the computer,
// a seat whose link is gone is held and then covered, a person who comes back plays
// again, and a restored room goes on from its stored state.
#include <gtest/gtest.h>

#include "platform/reflect/json.h"
#include "protocol/decode.h"
#include "server/rooms/room.h"
#include "server/rooms/room_state_json.h"

namespace server {
namespace {

using protocol::Actor;
using protocol::Colour;

protocol::Create twoPeople() {
    protocol::Create c;
    c.colours = {Colour::Red, Colour::Blue};
    c.name = "Ann";
    c.avatar = 2;
    c.turnSeconds = 10;
    c.holdSeconds = 20;
    return c;
}

// The room with both seats taken and the match started at t = 0.
Room startedRoom() {
    Room room = Room::create("ABCDEF", twoPeople(), "hash-red", RoomTiming{100});
    Colour seat{};
    EXPECT_FALSE(room.join("Bo", 3, "hash-blue", seat));
    EXPECT_EQ(seat, Colour::Blue);
    room.setOnline(Colour::Red, true, 0);
    room.setOnline(Colour::Blue, true, 0);
    EXPECT_FALSE(room.start(Colour::Red, dice_proof::Seed{}, 0));
    room.takeOutput();
    return room;
}

template <class T>
std::vector<T> eventsOf(const RoomOutput& out) {
    std::vector<T> found;
    for (const auto& e : out.events) {
        auto m = protocol::decodeServer(*e.text);
        if (auto* body = std::get_if<T>(&m.message->body)) found.push_back(*body);
    }
    return found;
}

TEST(Room, APersonsDeadlineHandsTheTurnToTheComputer) {
    Room room = startedRoom();
    EXPECT_EQ(room.nextWake(), 10000);
    room.tick(9999);
    EXPECT_TRUE(room.takeOutput().events.empty());
    room.tick(10000);
    const auto out = room.takeOutput();
    const auto rolled = eventsOf<protocol::Rolled>(out);
    ASSERT_EQ(rolled.size(), 1u);
    EXPECT_EQ(rolled[0].colour, Colour::Red);
    EXPECT_FALSE(rolled[0].deadline);  // the computer plays the rest of the turn
}

TEST(Room, ASeatWhoseLinkIsGoneIsHeldThenCoveredUntilItsPersonReturns) {
    Room room = startedRoom();
    room.setOnline(Colour::Red, false, 1000);
    auto presence = room.presence(1000);
    EXPECT_EQ(presence.seats[0].state, protocol::SeatState::Away);
    EXPECT_EQ(presence.seats[0].heldMs, 20000);
    // Red's turn waits for its deadline (10 s) while held; the computer then plays it.
    room.tick(10000);
    room.takeOutput();
    room.tick(21000);  // the hold is over
    EXPECT_EQ(room.presence(21000).seats[0].state, protocol::SeatState::Covered);
    room.setOnline(Colour::Red, true, 22000);
    EXPECT_EQ(room.presence(22000).seats[0].state, protocol::SeatState::Online);
}

TEST(Room, RefusalsNameWhatWasWrong) {
    Room room = startedRoom();
    const std::uint64_t seq = room.seq();
    struct Case {
        std::optional<Refusal> refusal;
        protocol::ErrorCode code;
    };
    const std::vector<Case> cases = {
        {room.roll(Colour::Blue, seq, 1), protocol::ErrorCode::NotYourTurn},
        {room.roll(Colour::Red, seq - 1, 1), protocol::ErrorCode::Stale},
        {room.move(Colour::Red, seq, 0, 1), protocol::ErrorCode::NotNow},
        {room.start(Colour::Blue, {}, 1), protocol::ErrorCode::NotHost},
        {room.start(Colour::Red, {}, 1), protocol::ErrorCode::CannotStart},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.refusal);
        EXPECT_EQ(c.refusal->code, c.code);
    }
    EXPECT_EQ(room.seq(), seq);
    EXPECT_TRUE(room.takeOutput().empty());
}

TEST(Room, ARestoredRoomGoesOnFromItsStoredState) {
    Room room = startedRoom();
    ASSERT_FALSE(room.roll(Colour::Red, room.seq(), 5));
    const RoomState stored = roomFromJson(roomToJson(room.state()));
    RoomState expected = room.state();
    for (auto& s : expected.seats) s.online = false;  // links are not stored
    EXPECT_EQ(stored, expected);
    Room restored = Room::restore(stored, {}, 100, RoomTiming{100});
    EXPECT_EQ(restored.seatOfToken("hash-blue"), Colour::Blue);
    EXPECT_EQ(restored.snapshot(100).position, room.snapshot(100).position);
}

// Names are the players' own text: quotes, backslashes, controls and other scripts come
// back as they were; and a room stored by the JSON library's writer still reads.
TEST(Room, AStoredRoomKeepsAnyNameAndReadsWhatEarlierServersWrote) {
    Room room = Room::create("ABCDEF", twoPeople(), "hash-red", RoomTiming{100});
    Colour seat{};
    const std::string name = "B\"o\\ \n\t\x01 \xc3\xa9\xe2\x82\xac";
    ASSERT_FALSE(room.join(name, 3, "hash-blue", seat));
    const std::string text = roomToJson(room.state());
    EXPECT_EQ(roomFromJson(text).seats[1].name, name);
    EXPECT_EQ(roomFromJson(text), roomFromJson(nlohmann::json::parse(text).dump()));
}

TEST(Room, LeavingBeforeTheStartFreesTheSeatAndPassesTheHost) {
    Room room = Room::create("ABCDEF", twoPeople(), "hash-red", RoomTiming{});
    Colour seat{};
    ASSERT_FALSE(room.join("Bo", 3, "hash-blue", seat));
    room.leave(Colour::Red, 0);
    EXPECT_EQ(room.state().host, Colour::Blue);
    EXPECT_FALSE(room.seatOfToken("hash-red"));
    ASSERT_FALSE(room.join("Cy", 4, "hash-cy", seat));
    EXPECT_EQ(seat, Colour::Red);
    ASSERT_TRUE(room.join("Di", 5, "hash-di", seat));
}

}  // namespace
}  // namespace server
