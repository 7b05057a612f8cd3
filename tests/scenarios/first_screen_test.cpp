// The first screen: one tap on a mode starts a match of that mode, the way to the menu
// and the profile stay there, the shell runs its savers however the player goes on,
// the saved name is back in the name box, the radio shows its state and track, and the
// controls the menu and the shell had no way to reach now answer.
#include <gtest/gtest.h>

#include "emotes_scene_fixture.h"
#include "match/game_manager.h"
#include "menu/main_menu_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/ui_widgets.h"

namespace {

class FirstScreen : public emote_scenario::SceneTest {
  protected:
    FirstScreen() : SceneTest("MainMenu") { frame(); }
    std::string scene() { return engine->scenes().activeSceneName(); }
    std::string text(const std::string& name) {
        return object(name).getComponent<platform::Label>()->text;
    }
};

struct QuickMode {
    const char* button;
    int mode, isAi;
};

class FirstScreenMode : public FirstScreen, public ::testing::WithParamInterface<QuickMode> {};

TEST_P(FirstScreenMode, OneTapStartsThatMatchAndTheShellGoesOnSaving) {
    const QuickMode& c = GetParam();
    click(c.button);
    frame();
    EXPECT_EQ(scene(), "Ludo");
    EXPECT_EQ(menu::MainMenuManager::howManyPlayers(engine->services()), c.mode);
    EXPECT_EQ(engine->prefs().getInt("isAi"), c.isAi);
    // The profile's first writes still happen, in the match.
    wait(3.2);
    EXPECT_TRUE(engine->prefs().hasKey("PlayerBaseInfo"));
    EXPECT_TRUE(engine->prefs().hasKey("CONAN"));
}

INSTANTIATE_TEST_SUITE_P(Modes, FirstScreenMode,
                         ::testing::Values(QuickMode{"Vs Computer", 2, 1},
                                           QuickMode{"2 Players", 2, 0},
                                           QuickMode{"3 Players", 3, 0},
                                           QuickMode{"4 Players", 4, 0}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(FirstScreen, TheSavedNameIsBackInTheBoxOnTheNextVisit) {
    click("User Name Input");
    engine->focusedInput->getComponent<platform::TextInput>()->submit("Ann");
    click("Play");
    frame();
    EXPECT_EQ(scene(), "Main Menu");
    click("Profile");
    frame();
    ASSERT_EQ(scene(), "MainMenu");
    frame();
    EXPECT_EQ(object("User Name Input").getComponent<platform::TextInput>()->text, "Ann");
    // Filling the box stores nothing and runs none of its bindings.
    EXPECT_EQ(engine->prefs().getString("PlayerUserName"), "Ann");
}

TEST_F(FirstScreen, SavingTheTrackChoiceAndShowingABannerHaveControls) {
    engine->prefs().setInt("BestCONAN", 7);
    click("Save Track Choice");
    EXPECT_EQ(engine->prefs().getInt("ChosenPlayerMusic"), 0);
    EXPECT_EQ(engine->prefs().getInt("BestCONAN"), 7) << "a best score is never lowered";
    click("Play");
    frame();
    const int before = engine->platformRecord()["ads"]["requested"]["banner"].get<int>();
    click("Show Ad");
    EXPECT_EQ(engine->platformRecord()["ads"]["requested"]["banner"].get<int>(), before + 1);
}

TEST_F(FirstScreen, TheRadioShowsWhetherItPlaysAndWhichTrack) {
    click("2 Players");
    frame();
    wait(0.2);
    EXPECT_EQ(text("Radio Track"), "Sunny Courtyard");
    EXPECT_TRUE(object("Pause Bar 1").activeSelf());
    EXPECT_FALSE(object("Play Arrow").activeSelf());
    click("Play Pause");
    frame();
    EXPECT_FALSE(object("Pause Bar 1").activeSelf());
    EXPECT_TRUE(object("Play Arrow").activeSelf());
    click("Next Track");
    frame();
    EXPECT_EQ(text("Radio Track"), "Evening Tea");
    EXPECT_TRUE(object("Pause Bar 2").activeSelf());
}

}  // namespace
