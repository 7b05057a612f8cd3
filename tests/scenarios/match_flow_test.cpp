// From the menu into a match and out again: the mode buttons, the leave dialog, the
// rematch, and a single menu manager however often the menu is visited.
#include <gtest/gtest.h>

#include <set>

#include "match_scenario.h"
#include "menu/descendant_search.h"
#include "menu/main_menu_manager.h"
#include "platform/core/random.h"
#include "platform/reflect/field_codec.h"
#include "platform/reflect/rgba_codec.h"

namespace match_scenario {
namespace {

using match::Colour;

// Counts over the whole object graph, so a second manager is noticed whatever its object is
// called.
int menuManagers(platform::Engine& e) {
    int n = 0;
    e.graph().walk(
        [&](platform::GameObject& o) { n += o.getComponent<menu::MainMenuManager>() != nullptr; });
    return n;
}

struct ModeCase {
    std::string button;
    int mode;
    int isAi;
    // Colours that sit this mode out; none of their pieces may be shown. Empty when all four play.
    std::set<Colour> hidden;
};

class ModeButton : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeButton, StartsTheMatchOfThatMode) {
    const ModeCase& c = GetParam();
    MatchScenario s;
    // Starting from 1 means the modes without a computer pass only if the stored value is really
    // replaced by 0, not merely left unset.
    s.engine().prefs().setInt("isAi", 1);  // left over from a computer match
    s.startMatch(c.button);
    EXPECT_EQ(menu::MainMenuManager::howManyPlayers(s.engine().services()), c.mode);
    EXPECT_EQ(s.field("isAi"), c.isAi);
    // The comparison works both ways: pieces of playing colours must be shown and those of the
    // hidden colours must not.
    for (Colour col : match::kColours)
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(s.game()->pieceObject(col, p)->shown(), c.hidden.count(col) == 0);
    EXPECT_TRUE(s.object("Red Turn Frame").shown());
    EXPECT_EQ(s.object("Dice").position(), s.object("Red Dice Anchor").position());
    EXPECT_EQ(s.violation(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ModeButton,
    ::testing::Values(ModeCase{"Play vs Computer", 2, 1, {Colour::Blue, Colour::Yellow}},
                      ModeCase{"2 Players", 2, 0, {Colour::Blue, Colour::Yellow}},
                      ModeCase{"3 Players", 3, 0, {Colour::Green}},
                      ModeCase{"4 Players", 4, 0, {}}));

TEST(MatchFlowTest, ClickingTheDieAndAHighlightedPieceMovesIt) {
    MatchScenario s;
    s.startMatch("2 Players");
    // The die value is queued before the click so that the roll it starts gives a six, which lets
    // a piece leave the yard.
    s.engine().random().queueDie(6);
    s.click("Dice");
    EXPECT_TRUE(s.object("Dice Face 6").shown());
    // Just over a second, 32 frames, takes the match past the roll to the point where the movable
    // pieces are highlighted.
    s.run(1.05);
    ASSERT_TRUE(s.object("RED PLAYER 3 Border").shown());
    s.click("RED PLAYER 3");
    s.settle();
    EXPECT_EQ(s.field("redPlayer3Steps"), 1);
    // Red keeps the turn because it rolled a six.
    EXPECT_EQ(s.field("playerTurn"), "RED");
    EXPECT_EQ(s.violation(), "");
}

TEST(MatchFlowTest, TheLeaveDialogDeclinesAndConfirmsEvenDuringAMove) {
    MatchScenario s;
    s.startMatch("Play vs Computer");
    s.click("Leave Button");
    // The second click comes while the dialog is already open and must not close it.
    s.click("Leave Button");
    EXPECT_TRUE(s.object("Leave Dialog").shown());
    s.click("Leave Dialog Stay");
    EXPECT_FALSE(s.object("Leave Dialog").shown());

    s.engine().random().queueDie(6);
    s.click("Dice");
    s.run(1.05);
    s.click("RED PLAYER 1");
    // Without a running tween the rest of the test would pass without ever leaving in the middle
    // of a move.
    ASSERT_GT(s.engine().tweens().active(), 0u);
    s.click("Leave Button");
    s.click("Leave Dialog Leave");
    s.frame();
    EXPECT_EQ(s.engine().scenes().activeSceneName(), "Main Menu");
    EXPECT_EQ(s.game(), nullptr) << "nothing of the match survives";
    EXPECT_EQ(s.engine().prefs().getInt("isAi"), 0);
    EXPECT_EQ(menuManagers(s.engine()), 1);
    // Ninety further frames in the menu would bring out anything from the match that was still
    // waiting to run, such as the end of the interrupted move.
    s.run(3);
    EXPECT_EQ(s.engine().scenes().activeSceneName(), "Main Menu");
}

TEST(MatchFlowTest, TheRematchKeepsTheModeAndGreenIsAPersonAfterAComputerMatch) {
    MatchScenario s;
    s.startMatch("Play vs Computer");
    s.decideMatch();
    s.click("Match Over Rematch");
    s.frame();
    ASSERT_NE(s.game(), nullptr);
    EXPECT_EQ(menu::MainMenuManager::howManyPlayers(s.engine().services()), 2);
    // The mode stays at two players but the computer flag is cleared, so the rematch is not simply
    // a repeat of the first start.
    EXPECT_EQ(s.field("isAi"), 0);
    // decideMatch() set this counter to 4, so 0 shows that the rematch began with fresh state.
    EXPECT_EQ(s.field("totalGreenInHouse"), 0);
    EXPECT_FALSE(s.object("Match Over").shown());
}

// The manager is carried from the menu into the match scene, so each return to the menu could add
// another. The count is taken in both scenes on three rounds, as a duplicate can appear only from
// the second visit on.
TEST(MatchFlowTest, EveryVisitToTheMenuLeavesOneMenuManager) {
    MatchScenario s;
    for (int visit = 0; visit < 3; ++visit) {
        s.startMatch("4 Players");
        EXPECT_EQ(menuManagers(s.engine()), 1);
        s.decideMatch();
        s.click("Match Over Menu");
        s.frame();
        ASSERT_EQ(s.engine().scenes().activeSceneName(), "Main Menu");
        EXPECT_EQ(menuManagers(s.engine()), 1);
    }
}

TEST(MatchFlowTest, TheMenuQuitsAndRates) {
    MatchScenario s;
    s.click("Rate Us");
    ASSERT_EQ(s.engine().app().openedUrls().size(), 1u);
    EXPECT_EQ(s.engine().app().openedUrls()[0],
              "market://details?id=" + s.engine().app().productName());
    s.click("Quit");
    EXPECT_TRUE(s.engine().app().quitRequested());
}

TEST(MatchFlowTest, TheChosenAvatarShowsInTheMenu) {
    MatchScenario s;
    s.click("Avatar Choice 3");
    // Button names count from one and the stored choice from zero, so choice 3 is saved as 2.
    EXPECT_EQ(s.engine().prefs().getInt("ProfileImg"), 2);
    EXPECT_EQ(s.object("Avatar").getComponent<platform::Image>()->picture,
              "Assets/Pictures/avatars/robot.png");
    s.startMatch("4 Players");
    // Each opponent's slot shows one of the avatars carried with the menu manager.
    std::set<std::string> avatars;
    auto* manager = s.object("Main Menu Manager").getComponent<menu::MainMenuManager>();
    for (auto& t : manager->profileImgsPrfbs) {
        const auto& img = menu::avatarPicture(*t);
        avatars.insert(img.picture);
    }
    // Six distinct pictures are required first; with repeated or missing ones the membership check
    // below would say little.
    ASSERT_EQ(avatars.size(), 6u);
    for (const char* slot : {"profileImgYellow", "profileImgBlue", "profileImgGreen"}) {
        const auto* img = s.object(slot).getComponent<platform::Image>();
        // Only membership is checked, so the test does not depend on which avatar a slot was
        // given.
        EXPECT_EQ(avatars.count(img->picture), 1u) << slot;
    }
}

}  // namespace
}  // namespace match_scenario

namespace match_scenario {
namespace {

TEST(MatchFlowTest, TheMatchOverScreenNamesTheWinners) {
    MatchScenario s;
    s.startMatch("3 Players");
    // The title has its neutral text until the match is decided, so the later text must come from
    // the decision itself.
    EXPECT_EQ(s.object("Match Over Title").getComponent<platform::Label>()->text, "Match over");
    // Green does not play in this mode and decideMatch() leaves red out, so two winners remain to
    // be named in turn order.
    s.decideMatch();  // blue and yellow bring their pieces home
    EXPECT_EQ(s.object("Match Over Title").getComponent<platform::Label>()->text,
              "Blue and Yellow win!");
}

}  // namespace
}  // namespace match_scenario
