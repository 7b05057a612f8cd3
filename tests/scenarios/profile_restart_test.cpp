// The profile outlives the process: the binary runs twice on one data folder.
#include <gtest/gtest.h>

#include "support/run_ludo.h"
#include "support/temp_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/reflect/json.h"

namespace {

// Both runs of a test must pass the same dataDir, since that folder is all the second process gets
// from the first.
std::string runLudo(const std::string& dataDir, const std::string& script) {
    return testing_support::runLudo("--data-dir '" + dataDir + "'", script,
                                    dataDir + "/script.txt");
}

using testing_support::jsonLines;

TEST(ProfileRestartTest, NameMoneyAndTrackChoiceSurviveARestartAndAreNotRewritten) {
    const std::string dir = testing_support::runFolder() + "/profile";
    // A failed ASSERT leaves the test before the cleanup at its end, so an old profile may still
    // be here; its money would spoil the sums below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    // The wait passes the two-second mark at which the shell fills its labels, so the later calls
    // act on a started profile.
    const std::string first = runLudo(dir,
                                      "type \"User Name Input\" Ann\n"
                                      "wait 3.5\n"
                                      "call \"App Shell\" addMoney\n"
                                      "call \"App Shell\" saveChosenPlayerMusic 3\n"
                                      "frames 2\n"
                                      "prefs\n");
    auto j1 = jsonLines(first);
    ASSERT_EQ(j1.size(), 1u) << first;
    // A new profile starts with 5 and addMoney adds 5.
    EXPECT_EQ(j1[0]["money"], 10);
    EXPECT_EQ(j1[0]["PlayerUserName"], "Ann");

    // This script only waits and dumps. Its four JSON lines come in command order: name label,
    // money label, prefs, whole dump.
    const std::string second = runLudo(dir,
                                       "wait 3.5\n"
                                       "dump \"User Name\"\n"
                                       "dump \"Money Value\"\n"
                                       "prefs\n"
                                       "dump\n");
    auto j2 = jsonLines(second);
    ASSERT_EQ(j2.size(), 4u) << second;
    EXPECT_EQ(j2[0]["components"]["Label"]["text"], "Ann");
    EXPECT_EQ(j2[1]["components"]["Label"]["text"], "10");
    // Comparing the whole record also catches a key that the second start adds, drops or resets.
    EXPECT_EQ(j2[2], j1[0]);  // nothing rewritten, nothing lost
    EXPECT_EQ(j2[2]["ChosenPlayerMusic"], 3);
    // The dump shows what the ads layer was asked and what it showed.
    const auto ads = j2[3]["platform"]["ads"];
    EXPECT_EQ(ads["enabled"], true);
    EXPECT_EQ(ads["requested"]["banner"], 1);
    EXPECT_EQ(ads["shown"]["banner"], 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
