// The dice counts through the headless runner: queued die values show up, colour by
// colour, in the dump's `platform.dice` and in the profile's lifetime counts, which add
// up across runs on one data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/reflect/json.h"
#include "support/run_ludo.h"
#include "support/temp_folder.h"

namespace {

using nlohmann::json;

// Two people: red rolls 3 (no move: the turn passes), green 5 (passes), red 6.
const std::string kThreeRolls =
    "click @op:TwoPlayers\nwait 0.5\ndie 3 5 6\n"
    "click @op:DiceRoll\nwait 1.2\nclick @op:DiceRoll\nwait 1.2\nclick @op:DiceRoll\n"
    "wait 1.2\ndump\nprefs\n";

std::vector<json> runRolls(const std::string& options, const std::string& script) {
    const std::string out = testing_support::runLudo(
        "--no-ads --seed 3 --scene 'Main Menu' " + options, script,
        testing_support::runFolder() + "/" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    auto lines = testing_support::jsonLines(out);
    EXPECT_EQ(lines.size(), 2u) << out;
    return lines;
}

TEST(DiceCounts, TheDumpShowsThisMatchsRollsByColour) {
    const auto lines = runRolls("--memory-prefs", kThreeRolls);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["platform"]["dice"],
              json::parse(R"({"RED": [0, 0, 1, 0, 0, 1], "GREEN": [0, 0, 0, 0, 1, 0]})"));
    const json& prefs = lines[1];
    EXPECT_EQ(prefs["ludo.dice.RED.3"], 1);
    EXPECT_EQ(prefs["ludo.dice.RED.6"], 1);
    EXPECT_EQ(prefs["ludo.dice.GREEN.5"], 1);
}

TEST(DiceCounts, OutsideAMatchTheRecordIsEmptyAndFourColoursCountInModeFour) {
    const auto menu = runRolls("--memory-prefs", "dump\nprefs\n");
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0]["platform"]["dice"], json::object());
    const auto four = runRolls("--memory-prefs",
                               "click @op:FourPlayers\nwait 0.5\ndie 2\nclick @op:DiceRoll\n"
                               "wait 1.2\ndump\nprefs\n");
    ASSERT_EQ(four.size(), 2u);
    const json& dice = four[0]["platform"]["dice"];
    EXPECT_EQ(dice.size(), 4u);
    EXPECT_EQ(dice["RED"], json::parse("[0, 1, 0, 0, 0, 0]"));
    EXPECT_EQ(dice["YELLOW"], json::parse("[0, 0, 0, 0, 0, 0]"));
}

TEST(DiceCounts, LifetimeCountsAddUpAcrossRunsAndANewMatchStartsAtZero) {
    const std::string dir = testing_support::runFolder() + "/profile";
    std::filesystem::remove_all(dir);
    runRolls("--data-dir '" + dir + "'", kThreeRolls);
    const auto second = runRolls("--data-dir '" + dir + "'", kThreeRolls);
    ASSERT_EQ(second.size(), 2u);
    // This match's counts start again; the profile's have both runs.
    EXPECT_EQ(second[0]["platform"]["dice"]["RED"], json::parse("[0, 0, 1, 0, 0, 1]"));
    EXPECT_EQ(second[1]["ludo.dice.RED.3"], 2);
    EXPECT_EQ(second[1]["ludo.dice.RED.6"], 2);
    EXPECT_EQ(second[1]["ludo.dice.GREEN.5"], 2);
    std::filesystem::remove_all(dir);
}

}  // namespace
