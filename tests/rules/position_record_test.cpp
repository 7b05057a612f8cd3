// A position as text: what is written reads back the same, and a text that is damaged,
// out of range or impossible is refused with a reason that names the field.
#include <gtest/gtest.h>

#include "rules/rules.h"

namespace {

using rules::Colour;
using rules::Piece;

const rules::Board& recordBoard() {
    return rules::standardBoard();
}

// Three colours, red finished, blue to roll, blue 2 the last to move.
const std::string kMidMatch =
    "mode=3;turn=BLUE;steps=57,57,57,57/0,0,0,0/0,12,57,3/6,0,0,0;home=4,0,1,0;"
    "announced=1,0,0,0;paths=57,57,57,57;lastMoved=BLUE PLAYER 2";

// Changes one field of kMidMatch and keeps the rest, so a refusal comes from that field or from
// its disagreement with the others. The field must be present in kMidMatch, since a failed search
// is not handled.
std::string withField(const std::string& field, const std::string& value) {
    std::string text = kMidMatch;
    const auto at = text.find(field + "=");
    const auto end = text.find(';', at);
    // The length leaves out the name and its equals sign. For mode, found at 0 with the semicolon
    // at 6, it is 6 - 0 - 4 - 1 = 1, so only the 3 is replaced. The last field has no semicolon
    // after it and runs to the end of the text.
    return text.replace(at + field.size() + 1,
                        (end == std::string::npos ? text.size() : end) - at - field.size() - 1,
                        value);
}

TEST(PositionRecordTest, ReadsBackWhatWasWritten) {
    const auto read = rules::decodePosition(recordBoard(), kMidMatch);
    ASSERT_TRUE(read.position) << read.error;
    const auto& pos = *read.position;
    EXPECT_EQ(pos.toRoll, Colour::Blue);
    EXPECT_EQ(pos.stepsOf(Piece::Blue2), 12);
    EXPECT_EQ(pos.lastMoved, Piece::Blue2);
    // The text has no finished field, so red's place in the order comes from its four pieces on
    // 57.
    ASSERT_EQ(pos.finishingOrder().size(), 1u);
    EXPECT_EQ(pos.finishingOrder()[0], Colour::Red);
    // Going from text back to the same text also fixes the order of the fields and shows that
    // colours and finished are left out when they add nothing.
    EXPECT_EQ(rules::encodePosition(recordBoard(), pos), kMidMatch);

    // Positions the record's mode cannot say, and a finishing order, round-trip too.
    auto pair = *rules::startMatch(std::vector<Colour>{Colour::Green, Colour::Yellow}).position;
    // Green and yellow are not the pair of mode 2, so the colours have to be written out.
    // "colours=green,yellow" has 20 characters, which puts the field at the very end.
    EXPECT_EQ(rules::encodePosition(recordBoard(), pair).find("colours=green,yellow"),
              rules::encodePosition(recordBoard(), pair).size() - 20);
    auto four = *rules::startMatch(rules::coloursOfMode(4)).position;
    for (Colour c : {Colour::Yellow, Colour::Blue})
        for (int n = 0; n < 4; ++n)
            four.steps[static_cast<size_t>(rules::indexOf(rules::pieceOf(c, n)))] = 57;
    // The step counts show that both colours are home but not which came first, so the order is
    // set by hand, together with its count. Yellow before blue is not board order, so a decoder
    // that merely rebuilt the order from the steps would fail here.
    four.finished = {Colour::Yellow, Colour::Blue};
    four.finishedCount = 2;
    for (const auto& pos2 : {pair, four}) {
        const auto text = rules::encodePosition(recordBoard(), pos2);
        const auto back = rules::decodePosition(recordBoard(), text);
        ASSERT_TRUE(back.position) << text << ": " << back.error;
        EXPECT_EQ(*back.position, pos2) << text;
    }
    EXPECT_NE(rules::encodePosition(recordBoard(), four).find("finished=yellow,blue"),
              std::string::npos);
}

TEST(PositionRecordTest, RefusesDamagedOutOfRangeAndImpossibleTexts) {
    struct Case {
        // The text to read and a part of the error it must give. Many rows are well formed and
        // fail only against another field: home says blue has 2 pieces in the house while the
        // steps show 1, or blue is announced as finished with pieces still on the way.
        std::string text, reason;
    } cases[] = {
        {"", "empty"},
        {"garbage", "not field=value"},
        {kMidMatch + ";mode=3", "mode appears twice"},
        {kMidMatch + ";die=4", "unknown field die"},
        {withField("mode", "5"), "mode: 5 is outside 2 to 4"},
        {withField("mode", "x"), "mode: \"x\" is not a number"},
        {withField("turn", "GREEN"), "turn"},
        {withField("turn", "RED"), "turn: RED has finished"},
        {withField("turn", "none"), "not decided"},
        {withField("steps", "57,57,57,57/0,0,0,0/0,12,58,3/6,0,0,0"), "blue piece 3: 58"},
        {withField("steps", "57,57,57,57/0,0,0,0/0,12,57/6,0,0,0"), "4 values expected"},
        {withField("steps", "57,57,57,57/1,0,0,0/0,12,57,3/6,0,0,0"), "green is not in play"},
        {withField("home", "4,0,2,0"), "home: blue counts 2"},
        {withField("announced", "1,0,1,0"), "blue is announced"},
        {withField("paths", "57,57,57,56"), "yellow path has 56"},
        {withField("paths", "57,57,57"), "paths"},
        {withField("lastMoved", "GREEN PLAYER 1"), "lastMoved"},
        // Blue 4 (step 3, cell 15) and yellow 1 on the same square (step 29, cell 15).
        {withField("steps", "57,57,57,57/0,0,0,0/0,12,57,3/29,0,0,0"), "share a square"},
        {kMidMatch + ";finished=red,red", "red is listed twice"},
        {kMidMatch + ";finished=blue", "blue is listed but has not finished"},
        {kMidMatch + ";colours=red,blue", "2 colours for mode 3"},
        // Blue's last piece home too: decided, so nobody may be to roll.
        {withField("home", "4,0,4,0") + "", "home"},
    };
    for (const auto& c : cases) {
        const auto read = rules::decodePosition(recordBoard(), c.text);
        EXPECT_FALSE(read.position) << c.text;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.text << ": " << read.error;
    }
    // Steps, home and announced are changed together so that they agree that two of three colours
    // have finished. Changing home alone would already be refused for not matching the steps, and
    // the check of the turn would never be reached.
    const std::string decided =
        "mode=3;turn=BLUE;steps=57,57,57,57/0,0,0,0/57,57,57,57/6,0,0,0;home=4,0,4,0;"
        "announced=1,0,1,0;paths=57,57,57,57;lastMoved=BLUE PLAYER 2";
    const auto read = rules::decodePosition(recordBoard(), decided);
    EXPECT_FALSE(read.position);
    EXPECT_NE(read.error.find("decided"), std::string::npos) << read.error;
}

}  // namespace
