// The settings screen in the real scenes: reachable from the menu and the match, every
// change stored and shown, and applied: the animation speed to the wait before the
// highlights and to the move, the music volume to the sound device, the colour-blind
// aid to the board, the ads from the next screen on. Also the Dice panel's figures.
#include <gtest/gtest.h>

#include "match_scenario.h"
#include "platform/audio/audio_device.h"
#include "platform/backends/headless/headless_audio_device.h"
#include "platform/core/facilities.h"
#include "platform/core/random.h"
#include "platform/motion/tween.h"
#include "platform/ui/ui_widgets.h"
#include "settings/settings.h"
#include "settings/settings_panel.h"

namespace match_scenario {
namespace {

std::string text(MatchScenario& s, const std::string& name) {
    return s.object(name).getComponent<platform::Label>()->text;
}

TEST(PlayerSettings, TheMenusScreenStoresAndShowsEveryChange) {
    MatchScenario s;
    s.click("Settings Button");
    ASSERT_TRUE(s.object("Settings Screen").shown());
    EXPECT_EQ(text(s, "Sound effects Value"), "On");
    s.click("Sound effects Switch");
    s.click("Effects volume Down");
    s.click("Effects volume Down");
    s.click("Music volume Down");
    s.click("Animations Switch");
    s.click("Ads Switch");
    s.click("Colour-blind aid Switch");
    EXPECT_EQ(text(s, "Sound effects Value"), "Off");
    EXPECT_EQ(text(s, "Effects volume Value"), "80 %");
    EXPECT_EQ(text(s, "Music volume Value"), "90 %");
    EXPECT_EQ(text(s, "Animations Value"), "Fast");
    EXPECT_EQ(text(s, "Ads Value"), "Off");
    EXPECT_EQ(text(s, "Colour-blind aid Value"), "On");
    const auto& prefs = s.engine().prefs();
    EXPECT_EQ(prefs.getInt(settings::kSoundEffectsKey), 0);
    EXPECT_EQ(prefs.getInt(settings::kSoundVolumeKey), 80);
    EXPECT_EQ(prefs.getInt(settings::kMusicVolumeKey), 90);
    EXPECT_EQ(prefs.getInt(settings::kFastAnimationsKey), 1);
    EXPECT_EQ(prefs.getInt(settings::kAdsKey), 0);
    EXPECT_EQ(prefs.getInt(settings::kColourAidKey), 1);
    s.click("Settings Close");
    EXPECT_FALSE(s.object("Settings Screen").shown());
    // The back key closes an open screen and nothing else.
    s.click("Settings Button");
    s.engine().input().queueBackKey();
    s.frame();
    EXPECT_FALSE(s.object("Settings Screen").shown());
    EXPECT_EQ(s.engine().scenes().activeSceneName(), "Main Menu");
    // Volumes stop at their ends.
    auto* panel = s.object("Settings").getComponent<settings::SettingsPanel>();
    for (int i = 0; i < 12; ++i) panel->MusicVolumeUp();
    EXPECT_EQ(s.engine().prefs().getInt(settings::kMusicVolumeKey), 100);
}

// Seconds from a roll of six until red's yard pieces are highlighted, and from the click
// on a piece until the die takes a click again (the end of the move).
struct Timings {
    double highlight = 0, move = 0;
};

Timings timeARoll(bool fast) {
    MatchScenario s;
    if (fast) s.engine().prefs().setInt(settings::kFastAnimationsKey, 1);
    s.startMatch("2 Players");
    s.engine().random().queueDie(6);
    s.click("Dice");
    Timings t;
    const double rolled = s.engine().clock().time;
    while (!s.object("RED PLAYER 1 Border").shown() && t.highlight < 3) {
        s.frame();
        t.highlight = s.engine().clock().time - rolled;
    }
    s.click("RED PLAYER 1");
    const double clicked = s.engine().clock().time;
    while (s.engine().tweens().active() > 0) s.frame();
    t.move = s.engine().clock().time - clicked;
    return t;
}

TEST(PlayerSettings, FastAnimationsHalveTheWaitBeforeTheHighlightsAndTheMove) {
    const Timings normal = timeARoll(false);
    const Timings fast = timeARoll(true);
    EXPECT_NEAR(normal.highlight, 1.0, 1.5 / 30);
    EXPECT_NEAR(fast.highlight, 0.5, 1.5 / 30);
    EXPECT_NEAR(fast.move, normal.move / 2, 1.5 / 30);
}

TEST(PlayerSettings, TheMatchsScreenSetsTheMusicVolumeAndTheColourAid) {
    MatchScenario s;
    platform::headless::installHeadlessAudio(s.engine());
    s.startMatch("4 Players");
    auto& marks = s.object("Colour Mark");
    EXPECT_FALSE(marks.activeSelf()) << "the aid is off by default";
    auto* device = s.engine().facilities().find<platform::AudioDevice>();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->musicVolume(), 100);
    s.click("Settings Button");
    s.click("Music volume Down");
    s.click("Music volume Down");
    s.click("Colour-blind aid Switch");
    s.frame();
    EXPECT_EQ(device->musicVolume(), 80);
    EXPECT_TRUE(marks.activeSelf());
    s.click("Colour-blind aid Switch");
    s.frame();
    EXPECT_FALSE(marks.activeSelf());
}

TEST(PlayerSettings, TheDicePanelShowsThisMatchAndAllMatchesAndOpensFromTheMatchOverCard) {
    MatchScenario s;
    s.engine().prefs().setInt("ludo.dice.BLUE.2", 7);  // from earlier matches
    s.startMatch("2 Players");
    s.engine().random().queueDie(3);
    s.click("Dice");
    s.run(1.2);
    s.click("Dice Button");
    ASSERT_TRUE(s.object("Dice Screen").shown());
    // Red rolled one three; blue takes no part in this match.
    EXPECT_EQ(text(s, "Dice Fit Figures"), "1 roll; a fair die is this uneven 42 % of the time");
    EXPECT_EQ(text(s, "Dice Fit Sentence"), "Too few rolls yet to judge the die");
    s.click("Dice All matches");
    EXPECT_EQ(text(s, "Dice Fit Figures").substr(0, 7), "8 rolls");
    s.click("Dice Close");
    EXPECT_FALSE(s.object("Dice Screen").shown());
    s.click("Dice Button");
    s.engine().input().queueBackKey();
    s.frame();
    EXPECT_FALSE(s.object("Dice Screen").shown()) << "the back key closes the panel";
    s.decideMatch();
    s.frame();
    EXPECT_FALSE(s.object("Dice Screen").shown()) << "the card alone, the dice on request";
    s.click("Match Over Dice");
    EXPECT_TRUE(s.object("Dice Screen").shown());
    s.click("Dice Close");
    EXPECT_TRUE(s.object("Match Over Rematch").shown());
}

}  // namespace
}  // namespace match_scenario
