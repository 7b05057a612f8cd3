// The match through the headless runner itself, as a script would drive it: the mode
// button, autoplay, and a dump exposing the match state by its names.
#include <gtest/gtest.h>

#include "support/run_ludo.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/reflect/json.h"
#include "support/temp_folder.h"

namespace {

std::string runLudo(const std::string& script, int seed) {
    return testing_support::runLudo(
        "--memory-prefs --seed " + std::to_string(seed) + " --scene 'Main Menu'", script,
        testing_support::runFolder() + "/script.txt");
}

// The last line of the output that parses as a JSON object.
nlohmann::json lastJson(const std::string& out) {
    const auto all = testing_support::jsonLines(out);
    return all.empty() ? nlohmann::json() : all.back();
}

TEST(MatchRunnerTest, DumpExposesTheMatchStateByName) {
    const std::string out = runLudo("click \"3 Players\"\nframes 3\nautoplay 60\ndump\n", 11);
    const nlohmann::json d = lastJson(out);
    ASSERT_TRUE(d.is_object()) << out;
    EXPECT_EQ(d["scene"], "Ludo");
    EXPECT_EQ(d["statics"]["MainMenuManager.howManyPlayers"], 3);
    ASSERT_TRUE(d["statics"].contains("RedPlayerOne.redPlayerOneColName"));
    ASSERT_TRUE(d["statics"].contains("YellowPlayerFour.yellowPlayerFourColName"));
    nlohmann::json game;
    for (auto& o : d["objects"])
        if (o["components"].contains("GameManager")) game = o["components"]["GameManager"];
    ASSERT_TRUE(game.is_object());
    EXPECT_EQ(game.size(), 120u);
    EXPECT_TRUE(game["playerTurn"].is_string());
    EXPECT_EQ(game["redMovementBlock"].size(), 57u);
    // A minute of autoplay has rolled the die and moved someone.
    EXPECT_GE(game["selectDiceNumAnimation"].get<int>(), 1);
    EXPECT_NE(out.find("rolls the die"), std::string::npos);
}

}  // namespace
