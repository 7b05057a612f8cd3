// The move rules on the standard board (57 squares a path; red starts on cell 0, blue
// on 13, green on 26, yellow on 39; each start and the cell eight ahead of it safe):
// what one move does, the turn after it and the decision, as tables of cases.
#include <gtest/gtest.h>

#include "rules/rules.h"

namespace {

using rules::Colour;
using rules::MoveKind;
using rules::Piece;

const rules::Board& board() {
    return rules::standardBoard();
}

// For sets that startMatch accepts. The expectation only records a failure and the position is
// dereferenced right after it, so tests of refused sets call startMatch themselves.
rules::Position start(std::initializer_list<Colour> colours) {
    const std::vector<Colour> list(colours);
    auto s = rules::startMatch(list);
    EXPECT_TRUE(s.position) << s.error;
    return *s.position;
}

// Green is given before blue on purpose: the match must put them in board order itself, and the
// cases below rely on blue following red.
rules::Position fourColours() {
    return start({Colour::Red, Colour::Green, Colour::Blue, Colour::Yellow});
}

// Writes the step count and nothing else: whose turn it is, the last mover and the finishing order
// stay as they were. Three pieces put on 57 therefore do not make a colour finish; the test has to
// bring the fourth home through doMove.
void put(rules::Position& pos, Piece p, int steps) {
    pos.steps[static_cast<size_t>(rules::indexOf(p))] = static_cast<uint8_t>(steps);
}

TEST(RulesStartTest, OrdersTheColoursRoundTheBoardAndRefusesBadSets) {
    const auto four = fourColours();
    EXPECT_EQ(std::vector<Colour>(four.colours().begin(), four.colours().end()),
              (std::vector<Colour>{Colour::Red, Colour::Blue, Colour::Green, Colour::Yellow}));
    EXPECT_EQ(four.toRoll, Colour::Red);
    // The first to roll is the first colour round the board, not the first given: blue starts on
    // cell 13, yellow on 39.
    const auto pair = start({Colour::Yellow, Colour::Blue});
    EXPECT_EQ(pair.toRoll, Colour::Blue);
    for (int mode = 2; mode <= 4; ++mode) {
        // The lists of the modes are already in board order, so a match started from one must keep
        // it unchanged.
        const auto m = rules::coloursOfMode(mode);
        const auto pos = rules::startMatch(m);
        ASSERT_TRUE(pos.position);
        EXPECT_TRUE(std::equal(m.begin(), m.end(), pos.position->colours().begin(),
                               pos.position->colours().end()))
            << mode;
    }
    struct Case {
        std::vector<Colour> colours;
        // The five-colour set also repeats red, but the reason expected is the count, so the size
        // has to be checked before the duplicates.
        const char* reason;
    } bad[] = {{{Colour::Red}, "2 to 4"},
               {{}, "2 to 4"},
               {{Colour::Red, Colour::Red}, "red is given twice"},
               {{Colour::Red, Colour::Green, Colour::Blue, Colour::Yellow, Colour::Red}, "2 to 4"}};
    for (const auto& c : bad) {
        const auto s = rules::startMatch(c.colours);
        EXPECT_FALSE(s.position);
        EXPECT_NE(s.error.find(c.reason), std::string::npos) << s.error;
    }
}

TEST(RulesMoveTest, PlansEveryKindOfMove) {
    struct Case {
        int steps, roll, length;
        MoveKind kind;
        // The step the piece stands on after the plan. For Stay and Refused it is the step it
        // started from: 54 + 4 would be 58, past 57, so the piece remains on 54.
        int to;
        // Not the same as the plan being carried out: on paths of 5 and 0 squares a six from the
        // yard is offered although planMove refuses it. Code that needs to know whether a piece
        // will really move has to look at the plan.
        bool offered;  // mayMove
    } cases[] = {
        {0, 6, 57, MoveKind::LeaveYard, 1, true},
        {0, 5, 57, MoveKind::Stay, 0, false},
        {1, 5, 57, MoveKind::Advance, 6, true},
        {50, 6, 57, MoveKind::Advance, 56, true},
        {51, 6, 57, MoveKind::EnterHouse, 57, true},  // six squares ahead, a six: home
        {54, 3, 57, MoveKind::EnterHouse, 57, true},  // exact: home, whatever the roll
        {54, 4, 57, MoveKind::Refused, 54, false},    // past the house
        {57, 1, 57, MoveKind::Refused, 57, false},    // the house is final
        {57, 6, 57, MoveKind::Refused, 57, false},
        // Short paths: a six leaves the yard only with more than six squares ahead.
        {0, 6, 6, MoveKind::EnterHouse, 6, true},
        {0, 6, 5, MoveKind::Refused, 0, true},
        {0, 6, 0, MoveKind::Refused, 0, true},
    };
    for (const auto& c : cases) {
        // planMove sees only three numbers, with no board or other pieces, so captures and whose
        // turn it is play no part here.
        const auto plan = rules::planMove(c.steps, c.roll, c.length);
        EXPECT_EQ(plan.kind, c.kind) << c.steps << "+" << c.roll << " of " << c.length;
        EXPECT_EQ(plan.to, c.to) << c.steps << "+" << c.roll << " of " << c.length;
        EXPECT_EQ(rules::mayMove(c.steps, c.roll, c.length), c.offered)
            << c.steps << "+" << c.roll << " of " << c.length;
    }
}

TEST(RulesMoveTest, LegalPiecesAreThoseOfTheColourToRoll) {
    auto pos = fourColours();
    EXPECT_TRUE(rules::legalPieces(board(), pos, 5).empty());
    // Each bit stands for the piece with that index. Red has bits 0 to 3, so a full yard on a six
    // gives 1 + 2 + 4 + 8 = 0x000F.
    EXPECT_EQ(rules::legalPieces(board(), pos, 6).bits, 0x000Fu);  // red's four
    put(pos, Piece::Red2, 54);
    put(pos, Piece::Red3, 57);
    put(pos, Piece::Blue1, 10);
    // 54 + 3 = 57 brings red 2 exactly home, which is bit 1. Red 3 is already home, and blue 1
    // could advance three squares but it is not blue's turn.
    EXPECT_EQ(rules::legalPieces(board(), pos, 3).bits, 0x0002u);
    // 54 + 4 passes the house, and the yard opens only on a six, so red has no legal piece and
    // must pass.
    EXPECT_EQ(rules::legalPieces(board(), pos, 4).bits, 0x0000u);
    EXPECT_EQ(rules::legalPieces(board(), pos, 6).bits, 0x0009u);  // the yard's two
    // Rolls no die can show give an empty set, the same answer as a roll without a legal piece.
    // The caller cannot tell the two apart from the set alone.
    EXPECT_TRUE(rules::legalPieces(board(), pos, 0).empty());
    EXPECT_TRUE(rules::legalPieces(board(), pos, 7).empty());
}

// One move from a small position: red (and the pieces listed) placed, red to roll.
struct MoveCase {
    const char* what;
    // Pieces not listed stay in the yard, on step 0.
    std::vector<std::pair<Piece, int>> placed;
    int roll;
    // Empty means a pass, which is valid only when the roll leaves the colour no legal piece.
    std::optional<Piece> piece;
    MoveKind kind;
    // The order does not matter, as the pieces are compared as a set.
    std::vector<Piece> captured;
    // Not the same as next being the same colour. After a stay in the yard, or a refusal that
    // keeps the turn, red is still to roll but this is false; it is true for a six that moves a
    // piece, a capture or a piece reaching the house.
    bool rollAgain;
    std::optional<Colour> next;
};

TEST(RulesMoveTest, DoMoveAppliesEveryRule) {
    // Step s of a colour stands on cell start + s - 1, less 52 once past the end of the round.
    // Red's step 7 is cell 6, and so is green's step 33: 26 + 32 - 52. Red's step 9 is cell 8,
    // where blue's step 48 also stands: 13 + 47 - 52. When a case is changed, work out the cells
    // first, or a capture may vanish or appear unnoticed.
    const MoveCase cases[] = {
        {"leave the yard on a six", {}, 6, Piece::Red1, MoveKind::LeaveYard, {}, true, Colour::Red},
        {"advance", {{Piece::Red1, 3}}, 4, Piece::Red1, MoveKind::Advance, {}, false, Colour::Blue},
        {"a six again",
         {{Piece::Red1, 3}},
         6,
         Piece::Red1,
         MoveKind::Advance,
         {},
         true,
         Colour::Red},
        // Red at step 5 (cell 4) + 2 lands on cell 6: blue's step 46 (13 + 45 - 52).
        {"capture",
         {{Piece::Red1, 5}, {Piece::Blue1, 46}},
         2,
         Piece::Red1,
         MoveKind::Advance,
         {Piece::Blue1},
         true,
         Colour::Red},
        // Blue and green both on cell 6 (green step 33): both go home.
        {"capture two colours",
         {{Piece::Red1, 5}, {Piece::Blue1, 46}, {Piece::Green2, 33}},
         2,
         Piece::Red1,
         MoveKind::Advance,
         {Piece::Green2, Piece::Blue1},
         true,
         Colour::Red},
        // Cell 8 is safe: blue at step 48 stays.
        {"no capture on a safe square",
         {{Piece::Red1, 5}, {Piece::Blue1, 48}},
         4,
         Piece::Red1,
         MoveKind::Advance,
         {},
         false,
         Colour::Blue},
        {"own pieces share",
         {{Piece::Red1, 5}, {Piece::Red2, 7}},
         2,
         Piece::Red1,
         MoveKind::Advance,
         {},
         false,
         Colour::Blue},
        // Pieces in the yard are on no square: a piece leaving onto its start takes none.
        {"into the house",
         {{Piece::Red1, 54}},
         3,
         Piece::Red1,
         MoveKind::EnterHouse,
         {},
         true,
         Colour::Red},
        {"stay in the yard", {}, 4, Piece::Red1, MoveKind::Stay, {}, false, Colour::Red},
        // A refused piece: the turn stays, unless its colour's others are all in the yard
        // and the roll is not a six.
        {"refused, others out",
         {{Piece::Red1, 55}, {Piece::Red2, 9}},
         4,
         Piece::Red1,
         MoveKind::Refused,
         {},
         false,
         Colour::Red},
        {"refused, others home",
         {{Piece::Red1, 55}},
         4,
         Piece::Red1,
         MoveKind::Refused,
         {},
         false,
         Colour::Blue},
        {"refused on a six",
         {{Piece::Red1, 55}},
         6,
         Piece::Red1,
         MoveKind::Refused,
         {},
         false,
         Colour::Red},
        {"refused, another colour's piece",
         {{Piece::Blue1, 9}},
         6,
         Piece::Blue1,
         MoveKind::Refused,
         {},
         false,
         Colour::Red},
        {"a pass", {}, 3, std::nullopt, MoveKind::Pass, {}, false, Colour::Blue},
        {"no pass while a piece may move",
         {},
         6,
         std::nullopt,
         MoveKind::Invalid,
         {},
         false,
         Colour::Red},
    };
    for (const auto& c : cases) {
        auto pos = fourColours();
        for (auto [p, s] : c.placed) put(pos, p, s);
        // Copied after the pieces are placed and before the move, since doMove changes the
        // position it is given.
        const auto before = pos;
        const auto out = rules::doMove(board(), pos, c.roll, c.piece);
        EXPECT_EQ(out.kind, c.kind) << c.what;
        rules::PieceSet captured;
        for (Piece p : c.captured) captured.add(p);
        EXPECT_EQ(out.captured, captured) << c.what;
        // A captured piece goes back to the yard, so it needs a six to come out again.
        for (Piece p : c.captured) EXPECT_EQ(pos.stepsOf(p), 0) << c.what;
        EXPECT_EQ(out.rollAgain, c.rollAgain) << c.what;
        EXPECT_EQ(out.nextToRoll, c.next) << c.what;
        // The outcome and the position both say who rolls next, and they must agree: callers may
        // read either one.
        EXPECT_EQ(pos.toRoll, c.next) << c.what;
        // Only these two kinds make the piece the last mover. Comparing the whole position is left
        // to the other kinds, where little or nothing may change.
        if (c.piece && (c.kind == MoveKind::Advance || c.kind == MoveKind::LeaveYard)) {
            EXPECT_EQ(pos.lastMoved, c.piece) << c.what;
            EXPECT_EQ(pos.stepsOf(*c.piece), out.to) << c.what;
        } else {
            // Nothing but the turn changes; entering the house keeps the last mover.
            auto expected = before;
            expected.toRoll = c.next;
            if (c.kind == MoveKind::EnterHouse) put(expected, *c.piece, out.to);
            // Comparing the whole position also catches a change nobody thought to check, such as
            // a refused move that still updates the last mover.
            EXPECT_EQ(pos, expected) << c.what;
        }
    }
}

TEST(RulesMoveTest, InvalidCallsChangeNothing) {
    auto pos = fourColours();
    put(pos, Piece::Red1, 10);
    const auto before = pos;
    // The values just outside the die at both ends, 0 and 7, and a negative one.
    for (int roll : {0, 7, -1}) {
        EXPECT_EQ(rules::doMove(board(), pos, roll, Piece::Red1).kind, MoveKind::Invalid);
        EXPECT_EQ(pos, before);
    }
    // Piece indices run from 0 to 15, so 16 is the first that names no piece. It has to be caught
    // before it is used to index the step counts.
    EXPECT_EQ(rules::doMove(board(), pos, 3, static_cast<Piece>(16)).kind, MoveKind::Invalid);
    // An empty toRoll is how a position says that the match is decided, and after that no move is
    // accepted.
    pos.toRoll.reset();  // decided
    EXPECT_EQ(rules::doMove(board(), pos, 3, Piece::Red1).kind, MoveKind::Invalid);
    // The reset above already makes the position differ from the copy, so only the step count is
    // compared.
    EXPECT_EQ(pos.stepsOf(Piece::Red1), 10);
}

// The decision and the passing over of finished colours.
TEST(RulesTurnTest, DecidesAsTheMatchDoes) {
    using rules::ColourSet;
    auto set = [](std::initializer_list<Colour> cs) {
        ColourSet s;
        for (Colour c : cs) s.add(c);
        return s;
    };
    // Case::order is a span, which views the colours without owning them. Keeping the lists in
    // locals that outlive the table makes sure the rows have something to point at.
    const auto two = rules::coloursOfMode(2), three = rules::coloursOfMode(3),
               four = rules::coloursOfMode(4);
    struct Case {
        const char* what;
        std::span<const Colour> order;
        ColourSet finished;
        // The colour whose turn would come next before finished colours are passed over.
        std::optional<Colour> turn;
        // True once a single colour is left unfinished: one finished of two, two of three, three
        // of four. With two colours it stays true when both are finished, while the row with all
        // three finished expects false and leaves the turn where it was.
        bool decided;
        std::optional<Colour> toRoll;
        // How many finished colours were skipped to reach toRoll. With blue and green finished and
        // blue's turn coming, both are skipped and yellow rolls, so 2. It is 0 when the match is
        // decided, as nobody rolls.
        int passedOver;
    } cases[] = {
        {"two: one finished", two, set({Colour::Green}), Colour::Red, true, std::nullopt, 0},
        {"two: both finished", two, set({Colour::Red, Colour::Green}), Colour::Red, true,
         std::nullopt, 0},
        {"three: one finished, its turn", three, set({Colour::Red}), Colour::Red, false,
         Colour::Blue, 1},
        {"three: one finished, not its turn", three, set({Colour::Red}), Colour::Yellow, false,
         Colour::Yellow, 0},
        {"three: two finished", three, set({Colour::Red, Colour::Yellow}), Colour::Blue, true,
         std::nullopt, 0},
        {"three: all finished", three, set({Colour::Red, Colour::Blue, Colour::Yellow}),
         Colour::Blue, false, Colour::Blue, 0},
        {"four: two in a row passed over", four, set({Colour::Blue, Colour::Green}), Colour::Blue,
         false, Colour::Yellow, 2},
        {"four: three finished", four, set({Colour::Blue, Colour::Green, Colour::Red}),
         Colour::Yellow, true, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const auto r = rules::resolveTurn(c.order, c.finished, c.turn);
        EXPECT_EQ(r.decided, c.decided) << c.what;
        EXPECT_EQ(r.toRoll, c.toRoll) << c.what;
        EXPECT_EQ(r.passedOverCount, c.passedOver) << c.what;
    }
}

TEST(RulesTurnTest, AFinishingMovePassesTheTurnOnOrDecides) {
    // Three colours: red's last piece goes home; blue is to roll, red listed first.
    auto pos = start({Colour::Red, Colour::Blue, Colour::Yellow});
    // Three pieces are set home directly, so the fourth, 55 + 2 = 57, is the one that makes red
    // finish inside doMove, where the finishing order is kept.
    for (int n = 0; n < 3; ++n) put(pos, rules::pieceOf(Colour::Red, n), 57);
    put(pos, Piece::Red4, 55);
    auto out = rules::doMove(board(), pos, 2, Piece::Red4);
    EXPECT_EQ(out.finishedColour, Colour::Red);
    // Reaching the house earns another roll, but red has no piece left to move, so the turn goes
    // to blue all the same. Use nextToRoll, not rollAgain, to find who rolls.
    EXPECT_TRUE(out.rollAgain);
    EXPECT_FALSE(out.decided);
    EXPECT_EQ(out.nextToRoll, Colour::Blue);
    // Blue passes: yellow. Yellow passes: red is passed over, blue rolls.
    EXPECT_EQ(rules::doMove(board(), pos, 1, std::nullopt).nextToRoll, Colour::Yellow);
    EXPECT_EQ(rules::doMove(board(), pos, 1, std::nullopt).nextToRoll, Colour::Blue);
    // Blue finishes too: decided, red first, blue second, yellow last.
    for (int n = 0; n < 3; ++n) put(pos, rules::pieceOf(Colour::Blue, n), 57);
    // 51 + 6 = 57: a six and a finishing move at once, which would normally keep the turn, but the
    // decision comes first and leaves nobody to roll.
    put(pos, Piece::Blue4, 51);
    out = rules::doMove(board(), pos, 6, Piece::Blue4);
    EXPECT_TRUE(out.decided);
    EXPECT_FALSE(out.nextToRoll);
    EXPECT_TRUE(pos.decided());
    const auto places = rules::places(board(), pos);
    EXPECT_EQ(places[0], Colour::Red);
    EXPECT_EQ(places[1], Colour::Blue);
    EXPECT_EQ(places[2], Colour::Yellow);
    // Two colours: the first to finish decides.
    auto duel = start({Colour::Red, Colour::Green});
    for (int n = 0; n < 3; ++n) put(duel, rules::pieceOf(Colour::Green, n), 57);
    put(duel, Piece::Green4, 56);
    // Red is first in board order, so the match starts with red to roll. Without this line green's
    // piece would be refused as another colour's.
    duel.toRoll = Colour::Green;
    EXPECT_TRUE(rules::doMove(board(), duel, 1, Piece::Green4).decided);
    // Only green is in the finishing order. The decision does not add the colour that was left.
    EXPECT_EQ(duel.finishingOrder().size(), 1u);
}

TEST(RulesNamesTest, TokensWordsAndPieceNamesReadBack) {
    for (int i = 0; i < rules::kPieceCount; ++i) {
        const auto p = static_cast<Piece>(i);
        EXPECT_EQ(rules::pieceOfName(rules::pieceName(p)), p);
    }
    EXPECT_EQ(rules::pieceName(Piece::Yellow3), "YELLOW PLAYER 3");
    // The whole text has to match: piece numbers run from 1 to 4, case counts, and an extra
    // character before or after the name is refused.
    for (const char* bad : {"RED PLAYER 0", "RED PLAYER 5", "red player 1", "RED PLAYER 1 ",
                            "XRED PLAYER 1", "", "none"})
        EXPECT_FALSE(rules::pieceOfName(bad)) << bad;
    for (Colour c : rules::kColours) {
        // A colour has two spellings, the token and the word, each with its own reader, and both
        // have to lead back to the same colour.
        EXPECT_EQ(rules::colourOfToken(rules::colourToken(c)), c);
        EXPECT_EQ(rules::colourOfWord(rules::colourWord(c)), c);
    }
    EXPECT_FALSE(rules::colourOfToken("none"));
}

}  // namespace
