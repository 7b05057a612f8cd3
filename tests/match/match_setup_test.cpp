// Match start by mode: which pieces, frames and panels show, where the die is, the
// home positions, "isAi" and the opponents' avatars.
#include <gtest/gtest.h>

#include "match_fixture.h"
#include "menu/main_menu_manager.h"
#include "platform/reflect/json.h"
#include "platform/ui/ui_widgets.h"

namespace match_test {
namespace {

using nlohmann::json;

struct StartCase {
    int mode;
    std::set<Colour> piecesShown;
    std::set<Colour> profilesShown;
    std::set<Colour> framesShown;  // the fixture's frames start shown
    json diePosition;
};

class MatchStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(MatchStart, ShowsTheModesColours) {
    const StartCase& c = GetParam();
    MatchFixture f(c.mode);
    for (Colour col : match::kColours) {
        const std::string word = match::capitalWord(col);
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(f.shown(match::pieceName(col, p)), c.piecesShown.count(col) > 0)
                << match::pieceName(col, p);
        EXPECT_EQ(f.shown(word + " Profile"), c.profilesShown.count(col) > 0) << word;
        EXPECT_EQ(f.shown(word + " Frame"), c.framesShown.count(col) > 0) << word;
        EXPECT_FALSE(f.shown(word + " Screen"));
        for (int p = 0; p < 4; ++p) EXPECT_FALSE(f.shown(match::pieceName(col, p) + " Border"));
    }
    for (int n = 1; n <= 6; ++n) EXPECT_FALSE(f.shown("Dice Face " + std::to_string(n)));
    EXPECT_EQ(f.get("diceRoll"), "Dice");
    const auto at = f.object("Dice").position();
    EXPECT_EQ(json::array({at.x, at.y, at.z}), c.diePosition);
    EXPECT_EQ(f.get("playerTurn"), "RED");
}

const json kRedAnchor = json::array({650.0, 200.0, 0.0});
const json kSceneDie = json::array({40.0, 40.0, 0.0});
const std::set<Colour> kAll{Colour::Red, Colour::Green, Colour::Blue, Colour::Yellow};
const std::set<Colour> kThree{Colour::Red, Colour::Blue, Colour::Yellow};
const std::set<Colour> kTwo{Colour::Red, Colour::Green};

INSTANTIATE_TEST_SUITE_P(
    Modes, MatchStart,
    ::testing::Values(StartCase{4, kAll, kAll, {Colour::Red}, kRedAnchor},
                      // Mode 3 leaves the green frame as the scene has it (shown in this fixture).
                      StartCase{3, kThree, kThree, {Colour::Red, Colour::Green}, kRedAnchor},
                      // Mode 2 leaves the die where the scene put it, and the unused frames alone.
                      StartCase{
                          2, kTwo, kTwo, {Colour::Red, Colour::Blue, Colour::Yellow}, kSceneDie},
                      // Any other value sets up nothing.
                      StartCase{0, kAll, kAll, kAll, kSceneDie}));

TEST(MatchStartTest, HomePositionsComeFromThePiecesNotTheScene) {
    MatchFixture f;
    EXPECT_EQ(f.get("bluePlayer3Pos"), json::array({200.0, 440.0, 0.0}));
    EXPECT_EQ(f.get("redPlayer1Pos"), json::array({100.0, 140.0, 0.0}));
}

TEST(MatchStartTest, CopiesIsAiFromTheStoreAndDefaultsToZero) {
    MatchFixture without(2);
    EXPECT_EQ(without.get("isAi"), 0);
    MatchFixture with(2, 1);
    EXPECT_EQ(with.get("isAi"), 1);
    EXPECT_TRUE(with.logged("1"));
    EXPECT_EQ(with.engine().app().targetFrameRate(), 30);
    EXPECT_EQ(with.engine().app().vSyncCount(), 1);
    EXPECT_EQ(with.get("randNo"), "DieRandom");
}

TEST(MatchStartTest, OpponentsGetRandomAvatarsRedAndHiddenPanelsKeepTheirs) {
    MatchFixture f(2);
    auto shape = [&](const std::string& slot) {
        return f.object(slot).getComponent<platform::Image>()->shape;
    };
    EXPECT_EQ(shape("profileImgGreen"), "star");   // the one opponent template
    EXPECT_EQ(shape("profileImgRed"), "circle");   // red keeps the scene's picture
    EXPECT_EQ(shape("profileImgBlue"), "circle");  // in a hidden panel: not found
    auto* mm = f.object("Main Menu Manager").getComponent<menu::MainMenuManager>();
    EXPECT_EQ(mm->profileImgRed.get(), f.object("profileImgRed").getComponent<platform::Image>());
    EXPECT_FALSE(mm->profileImgBlue);
}

TEST(MatchStartTest, CreationDefaults) {
    match::GameManager fresh;
    EXPECT_EQ(fresh.turnToken(), "RED");
    const auto& t = match::GameManager::typeInfo();
    EXPECT_EQ(t.findField("currentPlayer")->get(fresh), "none");
    EXPECT_EQ(t.findField("currentPlayerName")->get(fresh), "none");
    EXPECT_EQ(t.findField("redMovementBlock")->get(fresh), json::array());
    EXPECT_EQ(t.findField("selectDiceNumAnimation")->get(fresh), 0);
    EXPECT_TRUE(t.findField("randNo")->get(fresh).is_null());
}

}  // namespace
}  // namespace match_test
