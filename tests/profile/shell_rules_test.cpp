// The shell itself: one live shell, the back key, scene loading by name, store links,
// the splash canvas and the ad request.
#include "platform/ui/active_toggle.h"
#include "shell_fixture.h"

using profile_testing::ShellTest;

namespace {

// Builds a shell in code instead of from the scene. By the time wakeShown returns the new shell is
// the current instance, without a frame having run, but its label fields are not linked to
// anything.
platform::GameObject& addShell(platform::Engine& engine, const std::string& name) {
    auto& obj = engine.graph().createObject(name);
    obj.addComponent<profile::VexaGameManager>();
    engine.adopt(obj);
    engine.wakeShown();
    return obj;
}

TEST_F(ShellTest, SecondShellReplacesTheFirstWithItsObjectAndOnlyItHandlesTheBackKey) {
    // Kept as handles, not raw pointers, because they turn null once the object is destroyed,
    // which the checks after the frame rely on.
    auto first = profile::VexaGameManager::instance(engine->services());
    auto firstObject = first->objectHandle();
    auto& second = addShell(*engine, "Second Shell");
    EXPECT_EQ(profile::VexaGameManager::instance(engine->services()).get(),
              second.getComponent<profile::VexaGameManager>());
    EXPECT_TRUE(engine->graph().survives(second));
    // Queued while the replaced shell may still await destruction, so a second handler would show
    // up as a second request.
    engine->input().queueBackKey();
    frame();
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(firstObject.get(), nullptr);
    // "Shell" is not "MainMenu": one load of it, asked by the one live shell.
    EXPECT_EQ(engine->scenes().requested(), std::vector<std::string>{"MainMenu"});
    EXPECT_FALSE(engine->app().quitRequested());
}

TEST_F(ShellTest, ReplacingShellAsksForTheProfileAgainTwoAndThreeSecondsAfterItsStart) {
    // Lets the first shell finish both of its timed steps, so a later change of the label can only
    // come from the second one.
    runUntil(3.5);
    auto& second = addShell(*engine, "Second Shell");
    auto& s = *second.getComponent<profile::VexaGameManager>();
    auto* level = engine->graph().findAny("Level")->getComponent<platform::Label>();
    // The labels must be linked before the frame that starts the shell.
    s.LevelTxt = engine->graph().findAny("Level")->componentHandle<platform::Label>();
    s.moneyTxt = engine->graph().findAny("Money")->componentHandle<platform::Label>();
    s.GemsTxt = engine->graph().findAny("Gems")->componentHandle<platform::Label>();
    level->text = "-";
    frame();  // the second shell starts
    // runUntil measures from this value, so it has to move to the start of the second shell.
    started = engine->clock().time;
    runUntil(1.9);
    EXPECT_EQ(level->text, "-");
    runUntil(2.05);
    EXPECT_EQ(level->text, "1");
}

TEST_F(ShellTest, LoadsScenesByNameAlsoClassWide) {
    callOperation(shell(), "LoadXScene", std::string("Ludo"));
    callOperation(shell(), "LoadSceneByName", std::string("Main Menu"));
    EXPECT_EQ(engine->scenes().requested(), (std::vector<std::string>{"Ludo", "Main Menu"}));
    engine->graph().destroy(shell());
    frame();
    // The class-wide call goes through the live instance, so without one it throws and requests
    // nothing.
    EXPECT_THROW(profile::VexaGameManager::LoadSceneByName(engine->services(), "Ludo"),
                 platform::MissingReference);
}

TEST_F(ShellTest, StoreLinksOpenExactlyTheirPagesOncePerCall) {
    engine->app().setProductName("com.example.ludo");
    // The rating link is built from the product name, while openUrl uses promotedTitleId.
    shell().RateUs();
    // The number does not affect the link: zero, negative and large values open the same page, and
    // each call adds one entry.
    for (int n : {0, 1, -5, 99}) shell().openUrl(n);
    EXPECT_EQ(engine->app().openedUrls(),
              (std::vector<std::string>{
                  "market://details?id=com.example.ludo", "market://details?id=com.ludo.zentor",
                  "market://details?id=com.ludo.zentor", "market://details?id=com.ludo.zentor",
                  "market://details?id=com.ludo.zentor"}));
    // The id is read at each call, so a change takes effect at once.
    shell().promotedTitleId = "org.other.title";
    shell().openUrl(3);
    EXPECT_EQ(engine->app().openedUrls().back(), "market://details?id=org.other.title");
}

TEST_F(ShellTest, SplashIsShownByTheShellAndHiddenByItsSwitch) {
    auto splash = engine->graph().findAny("Splash");
    auto* panels = engine->graph().findAny("Splash Switch")->getComponent<platform::ActiveToggle>();
    // The splash starts hidden, so its appearance below is the work of splashOrMENU.
    EXPECT_FALSE(splash->activeSelf());
    callOperation(shell(), "splashOrMENU", platform::Arg{});
    EXPECT_TRUE(splash->activeSelf());
    EXPECT_TRUE(engine->graph().findAny("Level")->activeSelf());  // nothing is hidden
    // The switch works on the same panel without going through the shell, and takes effect without
    // a frame.
    panels->Hide();
    EXPECT_FALSE(splash->activeSelf());
    panels->Show();
    EXPECT_TRUE(splash->activeSelf());
}

TEST_F(ShellTest, AdControlAsksTheAdsComponentForOneInterstitial) {
    const int before = interstitialDecisions();
    callOperation(shell(), "showAds", platform::Arg{});
    // A decision is either a load or a show, so the sum rises by one whether or not an ad was
    // ready.
    EXPECT_EQ(interstitialDecisions(), before + 1);
}

}  // namespace
