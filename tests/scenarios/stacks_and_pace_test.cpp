// What a player sees of stacks and of the pace of a turn, in the real match scene: the
// count on a stack and a tap on it reaching the piece that may move, "No move" on the
// panel of a roll that gave none, and the setting that moves a lone movable piece.
#include <gtest/gtest.h>

#include "match/colours.h"
#include "match/game_manager.h"
#include "match_scenario.h"
#include "platform/core/random.h"
#include "platform/ui/ui_widgets.h"
#include "settings/settings.h"

namespace match_scenario {
namespace {

using match::Colour;

// The shown stack counts, as "piece: count".
std::vector<std::string> stackCounts(MatchScenario& s) {
    std::vector<std::string> found;
    s.engine().graph().walk([&](platform::GameObject& o) {
        if (o.name() != "Stack Count" || !o.shown()) return;
        const auto* text = o.children().front()->getComponent<platform::Label>();
        found.push_back(o.parent()->name() + ": " + text->text);
    });
    return found;
}

TEST(Stacks, TheTopPieceOfAStackShowsTheCountAndATapReachesThePieceThatMayMove) {
    MatchScenario s;
    s.startMatch("4 Players");
    s.frame();
    EXPECT_TRUE(stackCounts(s).empty()) << "pieces in their yards stand apart";
    // Red 1 on its fifth square; blue 1 on the same square, drawn over it.
    s.place(Colour::Red, 0, 5);
    const auto& redSquare = *s.game()->movementPath(Colour::Red).at(4);
    ASSERT_EQ(s.game()->movementPath(Colour::Blue).at(43)->name(), redSquare.name());
    s.place(Colour::Blue, 0, 44);
    // Two red pieces in the house.
    const int house = static_cast<int>(s.game()->movementPath(Colour::Red).size());
    s.place(Colour::Red, 2, house);
    s.place(Colour::Red, 3, house);
    s.frame();
    EXPECT_EQ(stackCounts(s), (std::vector<std::string>{"RED PLAYER 4: 2", "BLUE PLAYER 1: 2"}));
    // Red rolls a three: a tap on the stack moves red 1, under blue's piece.
    s.engine().random().queueDie(3);
    s.click("Rules Offer Not Now");
    s.click("Dice");
    s.run(1.2);
    ASSERT_TRUE(s.game()->pieceButton(Colour::Red, 0)->acceptsClicks());
    s.engine().input().queueClick({redSquare.position().x, redSquare.position().y});
    s.frame();
    s.settle();
    EXPECT_EQ(s.game()->stepsOf(Colour::Red, 0), 8);
    EXPECT_EQ(s.game()->stepsOf(Colour::Blue, 0), 44);
    EXPECT_EQ(stackCounts(s), (std::vector<std::string>{"RED PLAYER 4: 2"}));
}

TEST(Pace, ARollWithNoMoveSaysSoOnThePlayersPanelAMoment) {
    MatchScenario s;
    s.startMatch("2 Players");
    s.engine().random().queueDie(3);  // every piece in the yard: no move
    s.click("Rules Offer Not Now");
    s.click("Dice");
    EXPECT_FALSE(s.object("Red No Move").shown());
    s.run(1.1);
    EXPECT_TRUE(s.object("Red No Move").shown());
    EXPECT_EQ(s.field("playerTurn"), "GREEN") << "the turn passes as it always did";
    s.run(1.3);
    EXPECT_FALSE(s.object("Red No Move").shown());
}

TEST(Pace, TheLoneMovablePieceMovesByItselfOnlyWhenTheSettingIsOn) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        MatchScenario s;
        if (on) s.engine().prefs().setInt(settings::kAutoMoveKey, 1);
        s.startMatch("2 Players");
        s.place(Colour::Red, 0, 10);
        s.engine().random().queueDie(2);
        s.click("Rules Offer Not Now");
        s.click("Dice");
        s.run(1.2);
        s.settle();
        EXPECT_EQ(s.game()->stepsOf(Colour::Red, 0), on ? 12 : 10);
        // Two pieces that may move: the player chooses, setting or not.
        s.engine().random().queueDie(6);
        s.setField("playerTurn", "RED");
        s.call("InitializeDice");
        s.click("Dice");
        s.run(1.2);
        s.settle();
        EXPECT_EQ(s.game()->stepsOf(Colour::Red, 0), on ? 12 : 10);
        EXPECT_EQ(s.game()->stepsOf(Colour::Red, 1), 0);
    }
}

}  // namespace
}  // namespace match_scenario
