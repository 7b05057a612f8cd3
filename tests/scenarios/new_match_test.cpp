// What a new match keeps of the last and asks about the saved one, through the real
// binary: the custom match's seats remembered, the opponents' avatars (kept by a resume,
// told apart in a custom match, drawn as they come from the mode buttons) and the
// "Discard the saved match?" dialog that stands before a custom match replaces a saved
// one.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/reflect/json.h"
#include "support/run_ludo.h"
#include "support/temp_folder.h"

namespace new_match_test {
namespace {

using nlohmann::json;

struct StoreRun {
    std::vector<json> dumps;
    std::string out;
    int status = -1;
};

StoreRun ludo(const std::string& store, const std::string& script) {
    StoreRun r;
    r.out = testing_support::runLudo("--data-dir '" + store + "' --seed 4 --no-ads", script,
                                     store + "/script.txt", &r.status);
    r.dumps = testing_support::jsonLines(r.out);
    return r;
}

std::string pictureOf(const json& dump) {
    return dump["components"]["Image"]["picture"];
}

const std::string kAvatars = "dump profileImgYellow\ndump profileImgBlue\ndump profileImgGreen\n";

TEST(NewMatchTest, TheCustomMatchScreenOpensOnTheLastChoice) {
    testing_support::TempFolder store;
    // Three colours; blue normal -> hard, yellow normal -> hard -> person.
    StoreRun r = ludo(store.path(),
                      "scene \"Main Menu\"\nclick \"Custom match\"\nclick \"Colours 3\"\n"
                      "click \"Blue Seat\"\nclick \"Yellow Seat\"\nclick \"Yellow Seat\"\n"
                      "click \"Play Custom Match\"\nframes 3\ndump\n");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(r.dumps.size(), 1u) << r.out;
    EXPECT_EQ(r.dumps[0]["scene"], "Ludo");
    r = ludo(store.path(),
             "scene \"Main Menu\"\nclick \"Custom match\"\ndump \"Colours 3 Mark\"\n"
             "dump \"Blue Seat Caption\"\ndump \"Yellow Seat Caption\"\ndump \"Green Seat Row\"\n");
    ASSERT_EQ(r.dumps.size(), 4u) << r.out;
    EXPECT_TRUE(r.dumps[0]["active"]);
    EXPECT_EQ(r.dumps[1]["components"]["Label"]["text"], "Computer: hard");
    EXPECT_EQ(r.dumps[2]["components"]["Label"]["text"], "Person");
    EXPECT_FALSE(r.dumps[3]["active"]) << "green sits out of three colours";
}

TEST(NewMatchTest, ACustomMatchsOpponentsShowAvatarsOfTheirOwnAndAResumeKeepsThem) {
    testing_support::TempFolder store;
    // The shared generator draws the same template for all three opponents.
    const StoreRun first = ludo(store.path(),
                                "random 2 2 2\nmatch 4 red=hard green=hard blue=hard "
                                "yellow=hard\nframes 2\n" +
                                    kAvatars);
    ASSERT_EQ(first.dumps.size(), 3u) << first.out;
    std::set<std::string> pictures;
    for (const auto& d : first.dumps) pictures.insert(pictureOf(d));
    EXPECT_EQ(pictures.size(), 3u) << first.out;
    const StoreRun resumed = ludo(store.path(), "resume\n" + kAvatars);
    ASSERT_EQ(resumed.dumps.size(), 3u) << resumed.out;
    for (size_t n = 0; n < 3; ++n)
        EXPECT_EQ(pictureOf(resumed.dumps[n]), pictureOf(first.dumps[n])) << n;
}

TEST(NewMatchTest, AModeButtonsOpponentsDrawTheirAvatarsEachAlone) {
    testing_support::TempFolder store;
    const StoreRun r = ludo(store.path(),
                            "scene \"Main Menu\"\nrandom 2 2 2\nclick @op:FourPlayers\n"
                            "frames 3\n" +
                                kAvatars);
    ASSERT_EQ(r.dumps.size(), 3u) << r.out;
    for (const auto& d : r.dumps) EXPECT_EQ(pictureOf(d), pictureOf(r.dumps[0]));
}

TEST(NewMatchTest, ACustomMatchAsksBeforeItReplacesTheSavedOne) {
    testing_support::TempFolder store;
    ASSERT_EQ(ludo(store.path(), "match 2 red=hard green=hard\nautoplay 20\n").status, 0);
    const std::string dialog = "dump \"Discard Saved Match Dialog\"\n";
    const std::string play = "click \"Play Custom Match\"\nframes 2\n";
    // Asked; a tap on the screen behind the dialog does nothing; Keep and the back key
    // close it, the saved match as it was; Discard starts the new match.
    const StoreRun r =
        ludo(store.path(), "scene \"Main Menu\"\nprefs\nclick \"Custom match\"\n" + play + dialog +
                               "click \"Back From Custom Match\"\n"
                               "dump \"Custom Match Screen\"\n"
                               "click \"Keep Saved Match\"\n" +
                               dialog + play + "key escape\n" + dialog +
                               "dump \"Custom Match Screen\"\nprefs\n" + play +
                               "click \"Discard Saved Match\"\nframes 3\ndump\n"
                               "prefs\n");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(r.dumps.size(), 9u) << r.out;
    const std::string saved = r.dumps[0]["SavedMatch"];
    EXPECT_TRUE(r.dumps[1]["shown"]) << "\"Discard the saved match?\"";
    EXPECT_TRUE(r.dumps[2]["shown"]) << "no tap behind it";
    EXPECT_FALSE(r.dumps[3]["shown"]);
    EXPECT_FALSE(r.dumps[4]["shown"]) << "the back key closes it";
    EXPECT_TRUE(r.dumps[5]["shown"]) << "and only it";
    EXPECT_EQ(r.dumps[6]["SavedMatch"], saved) << "kept as it was";
    EXPECT_EQ(r.dumps[7]["scene"], "Ludo");
    EXPECT_EQ(r.dumps[7]["statics"]["MainMenuManager.howManyPlayers"], 4);
    EXPECT_FALSE(r.dumps[8].contains("SavedMatch")) << "discarded; red has not rolled yet";
}

}  // namespace
}  // namespace new_match_test
