// What the online board says of each seat and of the room's dice.
#include <gtest/gtest.h>

#include "online/online_board.h"

namespace {

using protocol::SeatState;

// The hold is in milliseconds and the time since it came in seconds. Of 60000 ms, 17.5 s have
// passed, so 42.5 s are left and the line says 43. With 15000 ms held and 40 s gone the rest would
// be negative, so the number is dropped.
TEST(OnlineBoardLines, EachSeatSaysWhoIsThere) {
    struct Case {
        SeatState state;
        bool own;
        std::optional<std::int64_t> heldMs;
        double since;
        const char* text;
    };
    const Case cases[] = {
        {SeatState::Online, true, std::nullopt, 0, "You"},
        {SeatState::Online, false, std::nullopt, 0, "Online"},
        {SeatState::Away, false, 60000, 0, "Away 60 s"},
        {SeatState::Away, false, 60000, 17.5, "Away 43 s"},  // counted down since it came
        {SeatState::Away, false, 15000, 40, "Away"},         // the hold is over: no countdown
        {SeatState::Away, false, std::nullopt, 0, "Away"},
        {SeatState::Covered, false, std::nullopt, 0, "Computer covers"},
        {SeatState::Computer, false, std::nullopt, 0, "Computer"},
        {SeatState::Empty, false, std::nullopt, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(online::seatLineText(c.state, c.own, c.heldMs, c.since), c.text) << c.text;
}

// A long name keeps six characters and gets an ellipsis. The accented capital takes two bytes in
// UTF-8, so a cut after six bytes would lose the last "e" of the second name.
TEST(OnlineBoardLines, APanelShowsAShortNameWholeAndCutsALongOne) {
    EXPECT_EQ(online::panelName("Asha"), "Asha");
    EXPECT_EQ(online::panelName("Bartholomew"), "Bartho\u2026");
    EXPECT_EQ(online::panelName("\u00c9milie-Anne"), "\u00c9milie\u2026");  // by character
}

// The commitment is 64 hex digits, of which the panel shows the first sixteen followed by dots.
protocol::ServerMessage lobby(std::uint64_t seq, protocol::Phase phase) {
    protocol::Lobby l;
    l.room.code = "K7QX2M";
    l.room.phase = phase;
    l.room.pathLength = 57;
    l.room.seats = {{protocol::Colour::Red, protocol::SeatKind::Person, true, "Asha", 3},
                    {protocol::Colour::Green, protocol::SeatKind::Person, true, "Ben", 1}};
    l.room.commitment = "5d41402abc4b2a76b9719d911017c592ffffffffffffffffffffffffffffffff";
    return {seq, l};
}

TEST(OnlineBoardLines, TheDicePanelShowsTheCommitmentAndSaysLoudlyWhenTheDiceFail) {
    online::RoomView r;
    r.apply(lobby(1, protocol::Phase::Playing), 0);
    EXPECT_EQ(online::commitmentText(r), "The room's dice: commitment 5d41402abc4b2a76...");
    EXPECT_EQ(online::verdictText(r), "Every roll is checked against its seed at the end");
    // The seed revealed is not the one promised: the commitment does not match it.
    protocol::Over over;
    over.order = {protocol::Colour::Red, protocol::Colour::Green};
    // Copied from the room, so promise and result name the same commitment and the failure can't
    // come from two different ones.
    over.commitment = *r.room().commitment;
    over.seed = std::string(64, '0');
    over.rolls = {6};
    r.apply({2, over}, 1);
    // An assertion that stops the test, because the next line dereferences the result.
    ASSERT_TRUE(r.dice());
    EXPECT_FALSE(r.dice()->verified);
    // rfind with position 0 tests for a prefix: the warning must come first, while the reason
    // after it may vary.
    EXPECT_EQ(online::verdictText(r).rfind("NOT VERIFIED: ", 0), 0u) << online::verdictText(r);
}

}  // namespace
