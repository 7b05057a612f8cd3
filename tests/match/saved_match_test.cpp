// The saved-match record: what a save writes reads back the same, and a record that is
// damaged, from another format version, out of range or inconsistent is refused with a
// reason that names the field.
#include <gtest/gtest.h>

#include "match/saved_match.h"

namespace {

using match::Colour;
using match::decodeSavedMatch;
using match::encodeSavedMatch;
using match::SavedMatch;

// A mode 3 match that agrees with itself, which the refusal cases depend on: each changes or adds
// one thing, so the reason reported must come from that change. Arrays are indexed red, green,
// blue, yellow, and green's entries stay zero because it does not play.
SavedMatch midMatch() {
    SavedMatch m;
    m.mode = 3;
    m.seats.custom = true;
    m.seats.kinds = {shared::SeatKind::Person, shared::SeatKind::Person, shared::SeatKind::Hard,
                     shared::SeatKind::Easy};
    m.turn = Colour::Blue;
    m.steps[0] = {57, 57, 57, 57};  // red finished and announced
    m.steps[2] = {0, 12, 57, 3};
    m.steps[3] = {6, 0, 0, 0};
    // Each count equals the number of that colour's pieces at step 57: four for red, one for blue.
    // Changing the steps above means changing these too, or the record is refused.
    m.inHouse = {4, 0, 1, 0};
    m.announced = {true, false, false, false};
    m.pathLengths = {57, 57, 57, 57};
    m.lastMoved = "BLUE PLAYER 2";
    m.die = 4;
    return m;
}

// The record of midMatch() with one field's value replaced.
std::string withField(const std::string& field, const std::string& value) {
    // The field must exist in the record, since a failed search is not handled. For "die" and "7"
    // the text after "die=" up to the next semicolon or the end is replaced, so "die=4" becomes
    // "die=7".
    std::string text = encodeSavedMatch(midMatch());
    const auto at = text.find(field + "=");
    // The last field has no semicolon after it; find then gives npos, and the length is taken from
    // the end of the text instead.
    const auto end = text.find(';', at);
    return text.replace(at + field.size() + 1,
                        (end == std::string::npos ? text.size() : end) - at - field.size() - 1,
                        value);
}

// Fields are compared one by one for a readable failure. Encoding the result again and comparing
// the texts also covers what is not compared singly, such as the path lengths.
TEST(SavedMatchTest, ReadsBackWhatWasWritten) {
    const SavedMatch m = midMatch();
    const auto read = decodeSavedMatch(encodeSavedMatch(m));
    // The match is optional and is dereferenced below, so a refusal must end the test here, with
    // its reason printed.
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
    EXPECT_EQ(encodeSavedMatch(*read.match), encodeSavedMatch(m));
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the version is the first field.
    EXPECT_EQ(encodeSavedMatch(m).rfind("version=1;", 0), 0u);
}

// Each reason is a fragment that must occur somewhere in the error, so the wording around it may
// change freely. Blue's 58 is one past the path length of 57, and a home count of 2 contradicts
// its single piece at 57.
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
        {encodeSavedMatch(midMatch()) + ";extra=1", "unknown field extra"},
        {encodeSavedMatch(midMatch()) + ";die=4", "die appears twice"},
    };
    for (const auto& c : cases) {
        const auto read = decodeSavedMatch(c.record);
        EXPECT_FALSE(read.match) << c.record;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.record << ": " << read.error;
    }
}

// The seats still hold a Hard and an Easy player when the custom flag is cleared, so the encoder
// writes the contradiction and the decoder has to refuse it.
TEST(SavedMatchTest, ComputerSeatsOnlyInCustomMatches) {
    SavedMatch m = midMatch();
    m.seats.custom = false;
    const auto read = decodeSavedMatch(encodeSavedMatch(m));
    EXPECT_FALSE(read.match);
    EXPECT_NE(read.error.find("seats"), std::string::npos) << read.error;
}

}  // namespace
