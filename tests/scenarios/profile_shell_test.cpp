// The app shell in the real first scene "MainMenu": first-run labels, the hub's
// controls clicked through hit-testing, the back key in every scene, a second load of
// the shell's scene, and the menu's avatar pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "emotes_scene_fixture.h"
#include "platform/engine/engine.h"
#include "platform/reflect/json.h"
#include "platform/ui/ui_widgets.h"
#include "profile/app_shell.h"

namespace {

// The scene fixture of the emote scenarios serves here too: an engine made as the
// headless runner makes it, on the real scenes, starting in the shell's scene.
class ShellScene : public emote_scenario::SceneTest {
  protected:
    // One frame has already run when a test body begins, so the waits in the tests count from a
    // scene that is up.
    ShellScene() : SceneTest("MainMenu") { frame(); }
    // The named object must carry a Label.
    std::string text(const std::string& name) {
        return object(name).getComponent<platform::Label>()->text;
    }
    // Walks the whole graph and adds one for each object of that name, so a duplicate left by a
    // second scene load shows up as 2.
    int count(const std::string& name) {
        int n = 0;
        engine->graph().walk([&](platform::GameObject& o) { n += o.name() == name; });
        return n;
    }
    std::string scene() { return engine->scenes().activeSceneName(); }
};

// The position in this list is the track's number, counted from 0, which a click saves as
// ChosenPlayerMusic: "Faded" is entry 8, and 8 is what the hub test expects. The order must
// therefore stay that of the game.
const char* const kTrackKeys[] = {
    "CONAN",        "UP",           "Despacito",     "ShapeOfYou",    "UptownFunk",
    "GANGNAMSTYLE", "Roar",         "CountingStars", "Faded",         "ShakeItOff",
    "LeanOn",       "CheapThrills", "Mustang",       "Pagani Huayra", "Megalovania"};

TEST_F(ShellScene, FirstRunShowsTheProfileAfterTwoSecondsAndTheBestScoresAfterThree) {
    // The waits add up to 1.9, 2.1 and 3.1 seconds, so the labels are looked at just before and
    // just after the two-second mark and then just after the three-second mark.
    wait(1.9);
    EXPECT_EQ(text("Level Value"), "");
    wait(0.2);
    EXPECT_EQ(text("Level Value"), "1");
    EXPECT_EQ(text("Money Value"), "5");
    EXPECT_EQ(text("Gems Value"), "0");
    wait(1.0);
    for (const char* key : kTrackKeys)
        EXPECT_EQ(text(std::string("Track ") + key + " Best"), "Best: 0") << key;
    // An object that survives is kept when another scene is loaded, which is what lets the shell
    // and the ads work in every scene.
    EXPECT_TRUE(engine->graph().survives(object("App Shell")));
    EXPECT_TRUE(engine->graph().survives(object("Ads Manager")));
    EXPECT_EQ(object("Ads Manager").tag(), "AdsManager");
    EXPECT_TRUE(object("Banner Ad").shown());
    const auto ads = engine->platformRecord()["ads"];
    EXPECT_EQ(ads["requested"]["banner"], 1);
    EXPECT_EQ(ads["shown"]["banner"], 1);
}

TEST_F(ShellScene, EveryHubControlAnswersItsClick) {
    wait(2.1);
    click("User Name Input");
    engine->focusedInput->getComponent<platform::TextInput>()->submit("Ann");
    EXPECT_EQ(text("User Name"), "Ann");
    object("User Name Input").getComponent<platform::TextInput>()->text = "Ann Lee";
    click("Save Name");
    EXPECT_EQ(text("User Name"), "Ann Lee");
    EXPECT_EQ(engine->prefs().getString("PlayerUserName"), "Ann Lee");

    // The reward shows the interstitial that has loaded since the start; it covers the
    // hub until it is closed.
    click("+5 Money");
    EXPECT_EQ(engine->prefs().getInt("money"), 10);
    EXPECT_EQ(text("Money Value"), "10");  // the plain amount, as the hub shows it at start
    frame();
    ASSERT_TRUE(object("Interstitial Ad").shown());
    wait(
        0.5);  // an ad takes taps half a second after it shows (before, they were aimed at the hub)
    click("+5 Gems");  // covered: not clicked
    EXPECT_EQ(engine->prefs().getInt("Gems"), 0);
    click("Close Ad");
    frame();
    click("+5 Gems");
    EXPECT_EQ(engine->prefs().getInt("Gems"), 5);
    EXPECT_EQ(text("Gems Value"), "5");
    click("Watch an Ad");
    EXPECT_EQ(engine->platformRecord()["ads"]["requested"]["interstitial"], 3);

    engine->app().setProductName("com.ludo.desktop");
    click("Rate Us");
    click("More Games");
    EXPECT_EQ(engine->app().openedUrls(),
              (std::vector<std::string>{"market://details?id=com.ludo.desktop",
                                        "market://details?id=com.ludo.zentor"}));
    click("About");
    EXPECT_TRUE(object("Splash Canvas").shown());
    click("Splash Canvas");
    EXPECT_FALSE(object("Splash Canvas").shown());

    click("Track Faded");
    frame();
    EXPECT_EQ(scene(), "Zentor 1");
    EXPECT_EQ(engine->prefs().getInt("ChosenPlayerMusic"), 8);
    click("Back");
    frame();
    EXPECT_EQ(scene(), "MainMenu");
    click("Play");
    frame();
    EXPECT_EQ(scene(), "Main Menu");
    for (const auto& line : engine->log().lines())
        EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
}

TEST_F(ShellScene, EveryTrackControlOpensTheTrackSceneWithItsNumber) {
    for (int n = 0; n < 15; ++n) {
        click(std::string("Track ") + kTrackKeys[n]);
        frame();
        ASSERT_EQ(scene(), "Zentor 1") << n;
        EXPECT_EQ(engine->prefs().getInt("ChosenPlayerMusic"), n);
        // The back key changes the scene within the first frame; the second lets the hub run once
        // more before the next track is clicked.
        engine->input().queueBackKey();
        frame();
        frame();
        // Fatal, since the next round clicks a control that exists in the hub.
        ASSERT_EQ(scene(), "MainMenu") << n;
    }
}

TEST_F(ShellScene, BackKeyEndsTheAppInMainMenuAndReturnsToItFromEveryOtherScene) {
    // Set to 1 so that a reset would be seen: the back key must leave this value as it is in every
    // scene.
    engine->prefs().setInt("isAi", 1);
    for (const char* other : {"Main Menu", "Ludo", "Zentor 1"}) {
        SCOPED_TRACE(other);
        engine->scenes().load(other);
        frame();
        ASSERT_EQ(scene(), other);
        // Taken after the load above, so the one request more that is expected below can only come
        // from the back key.
        const size_t loadsBefore = engine->scenes().requested().size();
        engine->input().queueBackKey();
        frame();
        EXPECT_FALSE(engine->app().quitRequested());
        ASSERT_EQ(engine->scenes().requested().size(), loadsBefore + 1);
        EXPECT_EQ(engine->scenes().requested().back(), "MainMenu");
        EXPECT_EQ(scene(), "MainMenu");
        EXPECT_EQ(engine->prefs().getInt("isAi"), 1);
        frame();
    }
    // The loop has ended in MainMenu, where the same key asks the app to quit and loads nothing.
    engine->input().queueBackKey();
    frame();
    EXPECT_TRUE(engine->app().quitRequested());
    EXPECT_EQ(engine->prefs().getInt("isAi"), 1);
}

TEST_F(ShellScene, SecondLoadOfTheShellSceneLeavesOneShellAndOneAdsComponent) {
    wait(6);
    auto shell = profile::VexaGameManager::instance(engine->services());
    auto ads = ads::AdsManager::instance(engine->services());
    engine->scenes().load("Main Menu");
    frame();
    engine->scenes().load("MainMenu");
    frame();
    frame();
    EXPECT_EQ(shell.get(), nullptr);
    EXPECT_EQ(ads.get(), nullptr);
    ASSERT_NE(profile::VexaGameManager::instance(engine->services()).get(), nullptr);
    EXPECT_EQ(&ads::findAdsManager(engine->services()),
              ads::AdsManager::instance(engine->services()).get());
    EXPECT_EQ(count("App Shell"), 1);
    EXPECT_EQ(count("Ads Manager"), 1);
    EXPECT_EQ(count("Banner Ad"), 1);
    // The new shell's labels are filled again 2 s after its start.
    wait(2.1);
    EXPECT_EQ(text("Level Value"), "1");
}

TEST_F(ShellScene, MenuOffersTheSixAvatarPicturesAndShowsTheChosenOneAgainAfterARestart) {
    engine->scenes().load("Main Menu");
    frame();
    for (int n = 0; n < 6; ++n) {
        // The object names count from 1 and the saved index from 0, so a click on "Avatar Choice
        // 4" further down saves 3 in ProfileImg.
        auto& choice = object("Avatar Choice " + std::to_string(n + 1));
        EXPECT_TRUE(choice.shown());
        ASSERT_EQ(choice.children().size(), 1u);
        // The picture sits on the single child of the choice, so the child's Image is checked and
        // not the choice itself.
        EXPECT_EQ(choice.children()[0]->name(), "money (1)");
        EXPECT_FALSE(choice.children()[0]->getComponent<platform::Image>()->picture.empty());
        auto& opponent = object("Opponent Avatar Picture " + std::to_string(n + 1));
        EXPECT_TRUE(engine->graph().survives(opponent));
    }
    click("Avatar Choice 4");
    EXPECT_EQ(engine->prefs().getInt("ProfileImg"), 3);
    EXPECT_EQ(object("Avatar").getComponent<platform::Image>()->picture,
              "Assets/Pictures/avatars/cat.png");
    // A new menu scene (as after a restart) shows the saved avatar at its start.
    engine->scenes().load("MainMenu");
    // MainMenu is loaded in between so that the menu scene is built anew and has to take the
    // avatar from the prefs.
    frame();
    engine->scenes().load("Main Menu");
    frame();
    frame();
    EXPECT_EQ(object("Avatar").getComponent<platform::Image>()->picture,
              "Assets/Pictures/avatars/cat.png");
}

}  // namespace
