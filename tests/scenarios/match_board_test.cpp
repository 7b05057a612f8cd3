// The generated board in the real match scene: its geometry as the rules need it, every
// piece's record along its whole path, and captures on the real squares.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "match/square_sensor.h"
#include "match_scenario.h"
#include "platform/reflect/field_codec.h"

namespace match_scenario {
namespace {

using match::Colour;

// One walk over the scene fills two tallies: how often each object name occurs, and how many
// objects carry the tag "Blocks". The name tally is needed again in the path loop, which can only
// judge uniqueness once the whole scene has been counted.
TEST(MatchBoardTest, PathsSquaresAndSafeSquaresFollowTheBoardGeometry) {
    MatchScenario s;
    s.startMatch("4 Players");
    std::map<std::string, int> names;
    int squares = 0;
    s.engine().graph().walk([&](platform::GameObject& o) {
        ++names[o.name()];
        if (o.tag() == "Blocks") ++squares;
    });
    // 52 shared track squares, five lane squares for each of the four colours and one final square
    // for each, 76 in all.
    EXPECT_EQ(squares, 52 + 4 * 5 + 4);
    EXPECT_EQ(names["Star"], 8);
    std::set<platform::GameObject*> track;
    for (Colour c : match::kColours) {
        const auto& path = s.game()->movementPath(c);
        ASSERT_EQ(path.size(), 57u) << match::capitalWord(c);
        EXPECT_EQ(path[0]->name(), "Star") << "the start square is safe";
        EXPECT_EQ(path[8]->name(), "Star") << "and the square 8 ahead";
        for (size_t i = 0; i < path.size(); ++i) {
            EXPECT_EQ(path[i]->tag(), "Blocks");
            // A piece's record holds only the name of its square, so a name must point to a single
            // square. "Star" is the exception, shared by the eight safe squares.
            if (path[i]->name() != "Star") {
                EXPECT_EQ(names[path[i]->name()], 1) << path[i]->name();
            }
            // Elements 0 to 50 lie on the shared track and 51 to 56 are the colour's own. Each
            // colour covers 51 track squares, so the set can reach 52 only by joining several
            // paths; squares met twice count once because the set holds pointers.
            if (i < 51) track.insert(path[i].get());
            if (i > 0) {
                // Neighbours on the path are at most a diagonal step apart.
                const float d = platform::distance(path[i - 1]->position(), path[i]->position());
                // With squares 44 apart a diagonal step is about 62.225. The factor is slightly
                // above the square root of two, which gives about 62.229 and leaves room for float
                // rounding.
                EXPECT_LE(d, 44.f * 1.4143f) << match::capitalWord(c) << " " << i;
            }
        }
    }
    EXPECT_EQ(track.size(), 52u) << "the four colours share one track of 52 squares";
    // Red and green sit opposite; the turn order goes round clockwise.
    auto yardOf = [&](Colour c) { return s.game()->homePosition(c, 0); };
    // Each colour's first home position must fall in a different quadrant around the point (360,
    // 640).
    EXPECT_LT(yardOf(Colour::Red).x, 360.f);
    EXPECT_LT(yardOf(Colour::Red).y, 640.f);
    EXPECT_GT(yardOf(Colour::Blue).x, 360.f);
    EXPECT_LT(yardOf(Colour::Blue).y, 640.f);
    EXPECT_GT(yardOf(Colour::Green).x, 360.f);
    EXPECT_GT(yardOf(Colour::Green).y, 640.f);
    EXPECT_LT(yardOf(Colour::Yellow).x, 360.f);
    EXPECT_GT(yardOf(Colour::Yellow).y, 640.f);
}

TEST(MatchBoardTest, EveryPieceLeavesItsYardOntoItsStartSquare) {
    MatchScenario s;
    s.startMatch("4 Players");
    for (Colour c : match::kColours) {
        for (int p = 0; p < 4; ++p) {
            // Turn and die are written straight into the fields before every move, because the
            // previous move may have changed the turn. The operation name counts pieces from one:
            // red with p = 0 calls "RedPlayer1Movement".
            s.setField("playerTurn", match::colourToken(c));
            s.setField("selectDiceNumAnimation", 6);
            s.call(match::capitalWord(c) + "Player" + std::to_string(p + 1) + "Movement");
            s.settle();
            EXPECT_EQ(match::squareRecord(s.engine().services(), c, p), "Star")
                << match::pieceName(c, p);
            // Earlier pieces of the colour stay on the start square, so by p = 3 four pieces share
            // it and each must still rest exactly on its position.
            EXPECT_EQ(s.game()->pieceObject(c, p)->position(),
                      s.game()->movementPath(c)[0]->position());
            ASSERT_EQ(s.violation(), "");
        }
    }
}

// Walks one piece of each colour over every element of its path, one square a move, and
// checks its record when each move completes.
TEST(MatchBoardTest, APieceWalkedAlongItsPathRecordsEverySquare) {
    MatchScenario s;
    s.startMatch("4 Players");
    for (Colour c : match::kColours) {
        const std::string op = match::capitalWord(c) + "Player2Movement";
        const auto& path = s.game()->movementPath(c);
        for (int steps = 0; steps < 57; ++steps) {
            s.setField("playerTurn", match::colourToken(c));
            // A six brings the piece out to step count 1, then 56 ones take it to 57. The loop
            // variable is the count before the move, so it is also the index of the path element
            // the piece lands on.
            s.setField("selectDiceNumAnimation", steps == 0 ? 6 : 1);
            s.call(op);
            s.settle();
            ASSERT_EQ(s.game()->stepsOf(c, 1), steps + 1);
            ASSERT_EQ(match::squareRecord(s.engine().services(), c, 1),
                      path[static_cast<size_t>(steps)]->name())
                << match::capitalWord(c) << " after " << steps + 1 << " steps";
            ASSERT_EQ(s.violation(), "");
        }
        EXPECT_EQ(s.game()->inHouseCount(c), 1);
        EXPECT_EQ(match::squareRecord(s.engine().services(), c, 1),
                  match::capitalWord(c) + " House");
    }
}

TEST(MatchBoardTest, LandingOnAnOpponentOnTheTrackSendsItHome) {
    MatchScenario s;
    s.startMatch("4 Players");
    // Red path element 20 and blue path element 7 are the same track square.
    ASSERT_EQ(s.game()->movementPath(Colour::Red)[20], s.game()->movementPath(Colour::Blue)[7]);
    // A step count is one more than the path index: blue at 8 stands on element 7, and red at 18
    // plus a die of 3 reaches 21, which is element 20.
    s.place(Colour::Blue, 0, 8);
    s.place(Colour::Yellow, 2, 30);  // elsewhere
    s.place(Colour::Red, 0, 18);
    s.frame();
    s.setField("selectDiceNumAnimation", 3);
    s.call("RedPlayer1Movement");
    // Checked before settling, since the turn passes to blue as soon as the move starts and
    // returns to red only when the capture happens.
    EXPECT_EQ(s.field("playerTurn"), "BLUE");
    s.settle();
    EXPECT_EQ(s.field("bluePlayer1Steps"), 0);
    EXPECT_EQ(match::squareRecord(s.engine().services(), Colour::Blue, 0), "none");
    EXPECT_EQ(s.game()->pieceObject(Colour::Blue, 0)->position(),
              s.game()->homePosition(Colour::Blue, 0));
    EXPECT_EQ(s.field("playerTurn"), "RED") << "the capture gives red another roll";
    EXPECT_EQ(s.field("yellowPlayer3Steps"), 30);
    // Fifteen more frames give any late effect of the jump home time to change the record.
    s.run(0.5);
    EXPECT_EQ(match::squareRecord(s.engine().services(), Colour::Blue, 0), "none")
        << "the jump home touches nothing";
    EXPECT_EQ(s.violation(), "");
}

TEST(MatchBoardTest, NobodyIsTakenOnASafeSquare) {
    MatchScenario s;
    s.startMatch("4 Players");
    // Red's element 13 is blue's start square.
    ASSERT_EQ(s.game()->movementPath(Colour::Red)[13], s.game()->movementPath(Colour::Blue)[0]);
    // Blue at step 1 is on its element 0; red goes from 10 to 14, which is element 13. No capture
    // follows, so red earns no further roll and the turn goes to blue.
    s.place(Colour::Blue, 1, 1);
    s.place(Colour::Red, 2, 10);
    s.frame();
    s.setField("selectDiceNumAnimation", 4);
    s.call("RedPlayer3Movement");
    s.settle();
    EXPECT_EQ(match::squareRecord(s.engine().services(), Colour::Red, 2), "Star");
    EXPECT_EQ(s.field("bluePlayer2Steps"), 1);
    EXPECT_EQ(s.field("playerTurn"), "BLUE");
}

}  // namespace
}  // namespace match_scenario
