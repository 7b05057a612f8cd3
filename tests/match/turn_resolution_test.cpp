// Turn resolution: captures (one piece, several colours at once, none on "Star", none of
// the mover's colour or of colours outside the mode) and the decisions of each mode.
#include <gtest/gtest.h>

#include "match/square_sensor.h"
#include "match_fixture.h"
#include "platform/reflect/json.h"

namespace match_test {
namespace {

using nlohmann::json;

// The last mover stands on `square`; `others` are put on the board with the same record.
void standOn(MatchFixture& f, Colour moverColour, int mover, const std::string& square) {
    f.place(moverColour, mover, 3);
    match::squareRecord(f.engine().services(), moverColour, mover) = square;
    f.set("currentPlayerName", match::pieceName(moverColour, mover));
}

void putOn(MatchFixture& f, Colour c, int piece, const std::string& square) {
    f.place(c, piece, 5);
    match::squareRecord(f.engine().services(), c, piece) = square;
}

bool atHome(MatchFixture& f, Colour c, int piece) {
    return f.get(MatchFixture::pieceField(c, piece, "Steps")) == 0 &&
           match::squareRecord(f.engine().services(), c, piece) == "none" &&
           f.object(match::pieceName(c, piece)).position() == f.game().homePosition(c, piece);
}

TEST(CaptureTest, ALandingSendsTheOpponentHomeAndTheMoverRollsAgain) {
    MatchFixture f(4);
    standOn(f, Colour::Red, 0, "Blue Sq 4");
    putOn(f, Colour::Blue, 1, "Blue Sq 4");
    f.set("playerTurn", "BLUE");
    f.call("InitializeDice");
    EXPECT_TRUE(atHome(f, Colour::Blue, 1));
    EXPECT_EQ(f.get("currentPlayer"), "Blue Sq 4");
    EXPECT_EQ(f.get("playerTurn"), "RED");
    EXPECT_EQ(f.object("Dice").position(), f.object("Red Anchor").position());
}

TEST(CaptureTest, EveryOpponentOnTheSquareGoesHomeButNotTheMoversOwn) {
    MatchFixture f(4);
    standOn(f, Colour::Green, 2, "Square X");
    putOn(f, Colour::Red, 0, "Square X");
    putOn(f, Colour::Red, 3, "Square X");
    putOn(f, Colour::Yellow, 1, "Square X");
    putOn(f, Colour::Green, 0, "Square X");
    putOn(f, Colour::Blue, 2, "Square Y");
    f.set("playerTurn", "YELLOW");
    f.call("InitializeDice");
    EXPECT_TRUE(atHome(f, Colour::Red, 0));
    EXPECT_TRUE(atHome(f, Colour::Red, 3));
    EXPECT_TRUE(atHome(f, Colour::Yellow, 1));
    EXPECT_EQ(f.get("greenPlayer1Steps"), 5);
    EXPECT_EQ(match::squareRecord(f.engine().services(), Colour::Green, 0), "Square X");
    EXPECT_EQ(f.get("bluePlayer3Steps"), 5);
    EXPECT_EQ(f.get("playerTurn"), "GREEN");
}

struct NoCaptureCase {
    int mode;
    Colour mover;
    Colour other;
    std::string square;
};

class NoCapture : public ::testing::TestWithParam<NoCaptureCase> {};

TEST_P(NoCapture, LeavesThePieceAndTheTurn) {
    const NoCaptureCase& c = GetParam();
    MatchFixture f(c.mode);
    standOn(f, c.mover, 0, c.square);
    putOn(f, c.other, 1, c.square);
    const std::string next(match::colourToken(*match::nextColour(c.mover, c.mode)));
    f.set("playerTurn", next);
    f.call("InitializeDice");
    EXPECT_EQ(f.get(MatchFixture::pieceField(c.other, 1, "Steps")), 5);
    EXPECT_EQ(f.get("playerTurn"), next);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoCapture,
                         ::testing::Values(NoCaptureCase{4, Colour::Red, Colour::Blue, "Star"},
                                           NoCaptureCase{2, Colour::Green, Colour::Red, "Star"},
                                           // green takes no part in mode 3
                                           NoCaptureCase{3, Colour::Red, Colour::Green, "Sq"},
                                           // blue does not face red in mode 2
                                           NoCaptureCase{2, Colour::Red, Colour::Blue, "Sq"}));

TEST(CaptureTest, NothingIsTestedBeforeTheFirstMove) {
    MatchFixture f(4);
    f.set("playerTurn", "BLUE");
    f.call("InitializeDice");
    EXPECT_EQ(f.get("playerTurn"), "BLUE");
    EXPECT_EQ(f.get("currentPlayer"), "none");
}

TEST(CaptureTest, AMoverOnNoSquareTakesNoYardPieces) {
    MatchFixture f(4);
    f.set("currentPlayerName", "RED PLAYER 1");  // its record is still "none"
    f.set("playerTurn", "BLUE");
    f.call("InitializeDice");
    EXPECT_EQ(f.get("playerTurn"), "BLUE");
}

TEST(TurnDisplayTest, ShowsTheColourToPlayAndClearsEveryHighlight) {
    MatchFixture f(4);
    f.object("RED PLAYER 2 Border").setActive(true);
    f.game().pieceButton(Colour::Green, 3)->interactable = true;
    f.set("playerTurn", "YELLOW");
    f.call("InitializeDice");
    EXPECT_EQ(f.object("Dice").position(), f.object("Yellow Anchor").position());
    for (Colour c : match::kColours)
        EXPECT_EQ(f.shown(match::capitalWord(c) + " Frame"), c == Colour::Yellow);
    EXPECT_FALSE(f.shown("RED PLAYER 2 Border"));
    EXPECT_FALSE(f.game().pieceButton(Colour::Green, 3)->interactable);
}

// Mode 2: the first colour with four pieces home wins; the match-over screen follows
// one second later and clears the computer-opponent mark.
TEST(DecisionTest, TwoColoursRedWins) {
    MatchFixture f(2, 1);
    f.set("totalRedInHouse", 4);
    f.set("playerTurn", "RED");
    f.call("InitializeDice");
    EXPECT_TRUE(f.shown("Red Screen"));
    EXPECT_FALSE(f.shown("Green Screen"));
    EXPECT_EQ(f.get("playerTurn"), "none");
    f.run(0.9);
    EXPECT_FALSE(f.shown("Match Over"));
    EXPECT_EQ(f.engine().prefs().getInt("isAi"), 1);
    f.run(0.2);
    EXPECT_TRUE(f.shown("Match Over"));
    EXPECT_EQ(f.engine().prefs().getInt("isAi"), 0);
}

TEST(DecisionTest, TwoColoursGreenWinsWhateverTheTurn) {
    MatchFixture f(2);
    f.set("totalGreenInHouse", 4);
    f.call("InitializeDice");
    EXPECT_TRUE(f.shown("Green Screen"));
    EXPECT_EQ(f.get("playerTurn"), "none");
    f.run(1.05);
    EXPECT_TRUE(f.shown("Match Over"));
}

// Mode 3: the first to finish is announced and passed over each time the turn comes
// back to it; the second finisher decides the match.
TEST(DecisionTest, ThreeColoursFirstFinisherIsPassedOverSecondDecides) {
    MatchFixture f(3, 1);
    f.set("totalRedInHouse", 4);
    f.set("playerTurn", "RED");  // the last piece's entry kept the turn
    f.call("InitializeDice");
    EXPECT_TRUE(f.shown("Red Screen"));
    EXPECT_EQ(f.get("playerTurn"), "BLUE");
    EXPECT_EQ(f.countLogged("Red Player has won the game"), 1);
    EXPECT_EQ(f.object("Dice").position(), f.object("Blue Anchor").position());

    f.set("playerTurn", "RED");  // yellow's move handed the turn to red
    f.call("InitializeDice");
    EXPECT_EQ(f.get("playerTurn"), "BLUE");
    EXPECT_EQ(f.countLogged("Red Player has won the game"), 2);

    f.set("playerTurn", "YELLOW");  // a finished colour whose turn it is not: nothing
    f.call("InitializeDice");
    EXPECT_EQ(f.get("playerTurn"), "YELLOW");

    f.set("totalYellowInHouse", 4);
    f.call("InitializeDice");
    EXPECT_TRUE(f.shown("Yellow Screen"));
    EXPECT_TRUE(f.logged("Game is completed"));
    EXPECT_EQ(f.get("playerTurn"), "none");
    f.run(1.4);
    EXPECT_FALSE(f.shown("Match Over"));
    f.run(0.15);
    EXPECT_TRUE(f.shown("Match Over"));
    EXPECT_EQ(f.engine().prefs().getInt("isAi"), 1) << "only the screen's buttons clear it";
}

TEST(DecisionTest, ThreeColoursIgnoreGreen) {
    MatchFixture f(3);
    f.set("totalGreenInHouse", 4);
    f.set("totalRedInHouse", 4);
    f.set("playerTurn", "YELLOW");
    f.call("InitializeDice");
    EXPECT_EQ(f.get("playerTurn"), "YELLOW");
    EXPECT_FALSE(f.logged("Game is completed"));
}

// Mode 4: finished colours are announced and skipped, several in a row if need be; the
// match is decided when one colour is left.
TEST(DecisionTest, FourColoursSkipFinishedColoursUntilOneIsLeft) {
    MatchFixture f(4);
    f.set("totalBlueInHouse", 4);
    f.set("totalGreenInHouse", 4);
    f.set("playerTurn", "BLUE");
    f.call("InitializeDice");
    EXPECT_EQ(f.get("playerTurn"), "YELLOW");
    EXPECT_TRUE(f.logged("Blue Player has won the game"));
    EXPECT_TRUE(f.logged("Green Player has won the game"));
    EXPECT_TRUE(f.shown("Blue Screen"));
    EXPECT_TRUE(f.shown("Green Screen"));
    EXPECT_EQ(f.object("Dice").position(), f.object("Yellow Anchor").position());
    EXPECT_FALSE(f.logged("Game is completed"));

    f.set("totalYellowInHouse", 4);
    f.set("playerTurn", "YELLOW");
    f.call("InitializeDice");
    EXPECT_TRUE(f.shown("Yellow Screen"));
    EXPECT_FALSE(f.shown("Red Screen"));
    EXPECT_TRUE(f.logged("Game is completed"));
    EXPECT_EQ(f.get("playerTurn"), "none");
    f.run(1.55);
    EXPECT_TRUE(f.shown("Match Over"));
}

}  // namespace
}  // namespace match_test
