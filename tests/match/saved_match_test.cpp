// The saved-match record: what a save writes reads back the same, and a record that is
// damaged, from another format version, out of range or inconsistent is refused with a
// reason that names the field.
#include <gtest/gtest.h>

#include "match/saved_match.h"
#include "rules/board.h"

namespace {

using match::Colour;
using match::encodeSavedMatch;
using match::SavedMatch;

// Supplies the standard board, so the tests pass only the text. The path lengths in a record have
// to agree with this board, which is why midMatch() uses 57 for each colour.
match::SavedMatchRead decodeSavedMatch(const std::string& text) {
    return match::decodeSavedMatch(text, rules::standardBoard());
}

// The valid baseline for the refusal tests. It has to stay consistent in every field, because
// those tests change one value and expect the reason to be about that change. Arrays by colour run
// red, green, blue, yellow, so index 1 is green, which sits out in mode 3 and must keep zero steps
// and zero rolls.
SavedMatch midMatch() {
    SavedMatch m;
    m.mode = 3;
    // Needed for the Hard and Easy seats below: the same seats without the custom flag are
    // refused.
    m.seats.custom = true;
    m.seats.kinds = {shared::SeatKind::Person, shared::SeatKind::Person, shared::SeatKind::Hard,
                     shared::SeatKind::Easy};
    m.turn = Colour::Blue;
    m.steps[0] = {57, 57, 57, 57};  // red finished and announced
    // Each blue piece serves a case: the first is in the yard and cannot leave on a 4, the second
    // is the last mover, the third is in the house, and the fourth can go from 3 to 7.
    m.steps[2] = {0, 12, 57, 3};
    m.steps[3] = {6, 0, 0, 0};
    // Has to equal the number of pieces at step 57 for each colour: four for red and one for blue.
    m.inHouse = {4, 0, 1, 0};
    m.announced = {true, false, false, false};
    m.pathLengths = {57, 57, 57, 57};
    m.lastMoved = "BLUE PLAYER 2";
    m.die = 4;
    m.rolled = true;  // blue rolled a 4 and moves its fourth piece
    m.moving = "BLUE PLAYER 4";
    m.rolls[0].faces = {3, 1, 0, 2, 5, 4};
    m.rolls[2].faces = {1, 1, 1, 1, 1, 1};
    m.avatars = {match::kNoAvatar, match::kNoAvatar, 4, 0};
    return m;
}

// The record of midMatch() with one field's value replaced.
std::string withField(const std::string& field, const std::string& value) {
    // The search takes the first place where the name is followed by "=", so the field must be
    // present in the record.
    std::string text = encodeSavedMatch(midMatch());
    const auto at = text.find(field + "=");
    const auto end = text.find(';', at);
    // Replaces what lies between "=" and the next semicolon, or the end of the text for the last
    // field. With "die" and "7", "die=4;" becomes "die=7;". The value goes in as it is, so one
    // that holds a semicolon adds a further field, which the duplicate case for die relies on.
    return text.replace(at + field.size() + 1,
                        (end == std::string::npos ? text.size() : end) - at - field.size() - 1,
                        value);
}

TEST(SavedMatchTest, ReadsBackWhatWasWritten) {
    const SavedMatch m = midMatch();
    const auto read = decodeSavedMatch(encodeSavedMatch(m));
    // Stops here on a refusal, since the lines below dereference the match.
    ASSERT_TRUE(read.match) << read.error;
    EXPECT_EQ(read.match->mode, 3);
    EXPECT_TRUE(read.match->seats.custom);
    EXPECT_EQ(read.match->seats.kinds, m.seats.kinds);
    EXPECT_EQ(read.match->turn, Colour::Blue);
    EXPECT_EQ(read.match->steps, m.steps);
    EXPECT_EQ(read.match->inHouse, m.inHouse);
    EXPECT_EQ(read.match->announced, m.announced);
    EXPECT_EQ(read.match->lastMoved, "BLUE PLAYER 2");
    EXPECT_EQ(read.match->die, 4);
    EXPECT_TRUE(read.match->rolled);
    EXPECT_EQ(read.match->moving, "BLUE PLAYER 4");
    EXPECT_EQ(read.match->rolls[0].faces, m.rolls[0].faces);
    EXPECT_EQ(read.match->rolls[2].faces, m.rolls[2].faces);
    EXPECT_EQ(read.match->avatars, m.avatars);
    // Encoding the result again also covers what is not compared one by one above, such as the
    // path lengths.
    EXPECT_EQ(encodeSavedMatch(*read.match), encodeSavedMatch(m));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: version has to be the first field.
    EXPECT_EQ(encodeSavedMatch(m).rfind("version=2;", 0), 0u);
}

// Records of version 1, as the game wrote them before the roll in progress was kept:
// they read as a resolved turn with no counts and no avatars.
TEST(SavedMatchTest, ReadsTheRecordsOfVersionOne) {
    struct Case {
        std::string record;
        int mode;
        Colour turn;
        std::array<int, 4> yellowSteps;
    } cases[] = {
        {"version=1;mode=4;custom=1;seats=easy,normal,hard,easy;isAi=0;turn=BLUE;"
         "steps=0,0,0,0/0,0,0,0/26,9,1,0/24,1,1,1;home=0,0,0,0;announced=0,0,0,0;"
         "paths=57,57,57,57;lastMoved=YELLOW PLAYER 1;die=2",
         4,
         Colour::Blue,
         {24, 1, 1, 1}},
        {"version=1;mode=2;custom=1;seats=hard,normal,person,person;isAi=0;turn=GREEN;"
         "steps=45,0,0,0/15,1,1,0/0,0,0,0/0,0,0,0;home=0,0,0,0;announced=0,0,0,0;"
         "paths=57,57,57,57;lastMoved=GREEN PLAYER 3;die=6",
         2,
         Colour::Green,
         {0, 0, 0, 0}},
    };
    // These records have no rolled, moving, rolls or avatars field, so the checks after the steps
    // are on the values the reader fills in. The die value in the record does not count as a roll
    // still to be played.
    for (const auto& c : cases) {
        const auto read = decodeSavedMatch(c.record);
        ASSERT_TRUE(read.match) << c.record << ": " << read.error;
        EXPECT_EQ(read.match->mode, c.mode);
        EXPECT_EQ(read.match->turn, c.turn);
        EXPECT_EQ(read.match->steps[3], c.yellowSteps);
        EXPECT_FALSE(read.match->rolled);
        EXPECT_EQ(read.match->moving, "none");
        EXPECT_EQ(match::pooled(read.match->rolls).total(), 0);
        EXPECT_EQ(read.match->avatars, (std::array<int, 4>{-1, -1, -1, -1}));
    }
}

// Each reason is a part of the expected message, so a record refused on other grounds fails the
// test. Several values are in range by themselves and clash only with another field: home counts
// two blue pieces where one is at 57, and yellow's step 29 meets a blue piece, the only other
// colour with pieces on the way. With rolled at 0, the baseline's moving piece has no roll to use.
TEST(SavedMatchTest, RefusesDamagedOldAndInconsistentRecords) {
    struct Case {
        std::string record, reason;
    } cases[] = {
        {"", "empty"},
        {"garbage", "not field=value"},
        {withField("version", "0"), "format version 0"},
        {"mode=2;turn=RED", "no format version"},
        {withField("mode", "5"), "mode"},
        {withField("turn", "GREEN"), "turn"},  // green sits out in mode 3
        {withField("turn", "none"), "turn"},   // a decided match is never saved
        {withField("steps", "57,57,57,57/0,0,0,0/0,12,58,3/6,0,0,0"), "blue piece 3"},
        {withField("steps", "57,57,57,57/1,0,0,0/0,12,57,3/6,0,0,0"), "green is not in play"},
        {withField("home", "4,0,2,0"), "home: blue counts 2"},
        {withField("announced", "1,0,1,0"), "blue is announced"},
        {withField("seats", "person,person,expert,easy"), "expert"},
        {withField("lastMoved", "GREEN PLAYER 1"), "lastMoved"},
        {withField("die", "7"), "die"},
        {withField("paths", "57,57,57"), "paths"},
        {withField("paths", "56,57,57,57"), "paths: the red path has 56 squares"},
        {withField("version", "3"), "format version 3"},
        {withField("steps", "57,57,57,57/0,0,0,0/0,12,57,3/29,0,0,0"), "share a square"},
        {withField("rolled", "0"), "moving: a move is under way without a roll"},
        {withField("moving", "YELLOW PLAYER 1"), "moving"},
        {withField("moving", "BLUE PLAYER 1"), "moving: BLUE PLAYER 1 cannot move with a 4"},
        {withField("moving", "BLUE PLAYER 3"), "cannot move"},  // already in the house
        {withField("rolls", "0,0,0,0,0,0/1,0,0,0,0,0/0,0,0,0,0,0/0,0,0,0,0,0"),
         "green is not in play but has rolls"},
        {withField("rolls", "0,0,0,0,0/0,0,0,0,0,0/0,0,0,0,0,0/0,0,0,0,0,0"), "rolls of red"},
        {withField("rolls", "0,0,0,0,0,2000000/0,0,0,0,0,0/0,0,0,0,0,0/0,0,0,0,0,0"),
         "rolls of red: 2000000 is outside"},
        {withField("avatars", "none,none,x,0"), "avatars of blue"},
        {withField("avatars", "none,none,1"), "avatars"},
        {withField("avatars", "none,none,4,0;die=4"), "die appears twice"},
        {encodeSavedMatch(midMatch()) + ";extra=1", "unknown field extra"},
        {encodeSavedMatch(midMatch()) + ";die=4", "die appears twice"},
    };
    // Prints the record and the actual error, since the cases have no names of their own.
    for (const auto& c : cases) {
        const auto read = decodeSavedMatch(c.record);
        EXPECT_FALSE(read.match) << c.record;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.record << ": " << read.error;
    }
}

TEST(SavedMatchTest, ComputerSeatsOnlyInCustomMatches) {
    SavedMatch m = midMatch();
    // Only the flag changes, so the refusal must come from pairing it with the Hard and Easy
    // seats. The encoder writes the inconsistent match without objecting; the check is made on
    // reading.
    m.seats.custom = false;
    const auto read = decodeSavedMatch(encodeSavedMatch(m));
    EXPECT_FALSE(read.match);
    EXPECT_NE(read.error.find("seats"), std::string::npos) << read.error;
}

}  // namespace
