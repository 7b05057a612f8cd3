// Through the runner with a real store: the How to play card is offered at the first
// match only, and the ads setting turned off takes effect from the next screen on.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/reflect/json.h"
#include "support/run_ludo.h"
#include "support/temp_folder.h"

namespace {

using nlohmann::json;

std::vector<json> runGame(const std::string& options, const std::string& script) {
    return testing_support::jsonLines(testing_support::runLudo(
        options, script,
        testing_support::runFolder() + "/" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt"));
}

// The first object with the name decides. A missing name is recorded as a failure, because the
// false returned for it would otherwise satisfy an EXPECT_FALSE.
bool shown(const json& dump, const std::string& name) {
    for (const json& o : dump["objects"])
        if (o["name"] == name) return o["shown"].get<bool>();
    ADD_FAILURE() << "no object " << name;
    return false;
}

// Shown state of the name, or nullopt when the dump has no such object.
std::optional<bool> shownIfThere(const json& dump, const std::string& name) {
    for (const json& o : dump["objects"])
        if (o["name"] == name) return o["shown"].get<bool>();
    return std::nullopt;
}

TEST(FirstStart, TheRulesAreOfferedAtTheFirstMatchOnceAndOpenFromTheMenuAlways) {
    const std::string dir = testing_support::runFolder() + "/profile";
    std::filesystem::remove_all(dir);
    const std::string options = "--no-ads --scene 'Main Menu' --data-dir '" + dir + "'";
    // The menu offers nothing; the first match does, and its card opens the rules.
    const auto first = runGame(options,
                               "frames 2\ndump\nclick @op:TwoPlayers\nwait 0.5\ndump\n"
                               "click \"Rules Offer Show\"\ndump\nclick \"How To Play Close\"\n"
                               "dump\n");
    ASSERT_EQ(first.size(), 4u);
    EXPECT_NE(shownIfThere(first[0], "Rules Offer"), std::optional<bool>(true));
    EXPECT_TRUE(shown(first[1], "Rules Offer"));
    EXPECT_FALSE(shown(first[1], "How To Play"));
    EXPECT_FALSE(shown(first[2], "Rules Offer"));
    EXPECT_TRUE(shown(first[2], "How To Play"));
    EXPECT_FALSE(shown(first[3], "How To Play"));
    // Offered once only; the menu's button opens the rules whenever asked.
    const auto second = runGame(options,
                                "frames 2\nclick \"How To Play Button\"\ndump\n"
                                "click \"How To Play Close\"\nclick @op:TwoPlayers\nwait 0.5\n"
                                "dump\n");
    ASSERT_EQ(second.size(), 2u);
    EXPECT_TRUE(shown(second[0], "How To Play"));
    EXPECT_FALSE(shown(second[1], "Rules Offer")) << "offered once only";
    std::filesystem::remove_all(dir);
}

TEST(FirstStart, TappingTheDieHidesTheOfferAndPlayGoesOn) {
    const auto out = runGame("--memory-prefs --no-ads --seed 5 --scene 'Main Menu'",
                             "click @op:TwoPlayers\nwait 0.5\ndump\nclick @op:DiceRoll\n"
                             "frames 1\ndump\ndump @GameManager\n");
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(shown(out[0], "Rules Offer"));
    EXPECT_FALSE(shown(out[1], "Rules Offer"));
    const int rolled = out[2]["components"]["GameManager"]["selectDiceNumAnimation"].get<int>();
    EXPECT_TRUE(rolled >= 1 && rolled <= 6) << "the tap rolled the die as well";
}

TEST(AdsSetting, OffStopsTheAdsFromTheNextScreenOn) {
    // The shell starts the ads; the setting goes off in the menu; the match is the next
    // screen.
    const auto out = runGame("--memory-prefs --seed 2",
                             "wait 2\nscene \"Main Menu\"\nclick \"Settings Button\"\n"
                             "click \"Ads Switch\"\nclick \"Settings Close\"\nwait 1\ndump\n"
                             "click @op:TwoPlayers\nwait 70\ndump\n");
    ASSERT_EQ(out.size(), 2u);
    const json& menu = out[0]["platform"]["ads"]["events"];
    // The last dump comes 70 seconds after the match was chosen, so a dump at 75 puts the change
    // of screen at 5. Events before that belong to the earlier screens and are skipped in the loop
    // below.
    const double changedScreen = out[1]["platform"]["time"].get<double>() - 70;
    bool bannerShown = false;
    for (const json& e : menu) bannerShown = bannerShown || e["what"] == "show";
    EXPECT_TRUE(bannerShown) << "the screen where it was turned off keeps its banner";
    bool released = false;
    for (const json& e : out[1]["platform"]["ads"]["events"]) {
        if (e["time"].get<double>() < changedScreen) continue;
        EXPECT_NE(e["what"], "show") << e.dump();
        EXPECT_NE(e["what"], "create") << e.dump();
        // Requiring a release also keeps the loop from passing merely because no event was
        // recorded after the change.
        released = released || e["what"] == "release";
    }
    EXPECT_TRUE(released) << "the banner goes with the screen";
}

}  // namespace
