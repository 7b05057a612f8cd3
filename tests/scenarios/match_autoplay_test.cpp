// Whole matches from the menu to the match-over screen, played by the runner's autoplay
// (the die, then the first highlighted piece, for every seat a person plays), checking
// on every frame what must always hold.
#include <gtest/gtest.h>

#include <sstream>

#include "app/autoplay.h"
#include "match_scenario.h"
#include "platform/reflect/field_codec.h"

namespace match_scenario {
namespace {

using match::Colour;

struct AutoplayCase {
    std::string modeButton;
    int seed;
    int finishers;  // colours with four pieces home when the match is decided
};

std::string caseName(const ::testing::TestParamInfo<AutoplayCase>& info) {
    std::string n;
    for (char ch : info.param.modeButton)
        if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
    return n + "Seed" + std::to_string(info.param.seed);
}

class AutoplayMatch : public ::testing::TestWithParam<AutoplayCase> {};

TEST_P(AutoplayMatch, PlaysToTheMatchOverScreen) {
    const AutoplayCase& c = GetParam();
    MatchScenario s(static_cast<uint64_t>(c.seed));
    s.startMatch(c.modeButton);
    const bool vsComputer = c.modeButton == "Play vs Computer";
    EXPECT_EQ(s.field("isAi"), vsComputer ? 1 : 0);

    std::ostringstream turns;
    const double limit = 4000;  // seconds of game time
    while (!s.object("Match Over").shown() && s.engine().clock().time < limit) {
        app::autoplay(s.engine(), 1.0 / 30, turns);
        const std::string bad = s.violation();
        ASSERT_EQ(bad, "") << "at " << s.engine().clock().time << " s";
    }
    ASSERT_TRUE(s.object("Match Over").shown()) << "no decision after " << limit << " s";
    EXPECT_EQ(s.field("playerTurn"), "none");
    int finished = 0;
    for (Colour col : match::turnOrder(match::GameManager::matchMode(s.engine().services())))
        finished += s.game()->inHouseCount(col) == 4;
    EXPECT_EQ(finished, c.finishers);
    if (c.finishers > 1) {
        EXPECT_TRUE(s.engine().log().contains("Game is completed"));
    }
    if (vsComputer) {
        EXPECT_EQ(s.engine().prefs().getInt("isAi"), 0);
    }
    for (auto& line : s.engine().log().lines())
        EXPECT_EQ(line.rfind("error: ", 0), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AutoplayMatch,
    ::testing::Values(AutoplayCase{"2 Players", 1, 1}, AutoplayCase{"2 Players", 7, 1},
                      AutoplayCase{"Play vs Computer", 2, 1},
                      AutoplayCase{"Play vs Computer", 8, 1}, AutoplayCase{"3 Players", 3, 2},
                      AutoplayCase{"3 Players", 9, 2}, AutoplayCase{"4 Players", 4, 3},
                      AutoplayCase{"4 Players", 10, 3}),
    caseName);

}  // namespace
}  // namespace match_scenario
