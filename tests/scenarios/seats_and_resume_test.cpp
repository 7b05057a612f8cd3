// Custom seats and the saved match through the real binary, as a script drives them:
// the `match` command and its errors, computer seats playing by themselves, autoplay
// playing only the people, the saved match written, cleared, refused and resumed so
// that the match goes on exactly as it would have.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/prefs/prefs_store.h"
#include "platform/reflect/json.h"
#include "support/run_ludo.h"
#include "support/temp_folder.h"

namespace {

using nlohmann::json;

// Drives the real binary with short scripts and judges each run by its exit status and its printed
// text. A script goes in through ludo; lines and countOf pick plain text out of the result, while
// jsonLines and gameOf reach the dumped state. By default a run keeps its prefs in memory and
// leaves nothing to the next one. The tests of the saved match therefore pass the same data
// folder, emptied once by freshDir, to several runs in order.
struct LudoRun {
    std::string out;
    // Stays -1 until a run has filled it in. The tests expect 0 for a script that ran through and
    // 2 for one stopped by a bad command.
    int status = -1;
};

LudoRun ludo(const std::string& script, const std::string& options = "--memory-prefs --seed 4") {
    LudoRun r;
    r.out = testing_support::runLudo(options + " --no-ads", script,
                                     testing_support::runFolder() + "/script.txt", &r.status);
    return r;
}

std::string freshDir(const std::string& name) {
    const std::string dir = testing_support::runFolder() + "/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Takes the dump of one object. Without components the result is a null value; with them, a
// GameManager must be among them. A dump of the whole app has "scene" and "statics" at its top
// level instead and is read directly.
json gameOf(const json& dump) {
    return dump.contains("components") ? dump["components"]["GameManager"] : json();
}

// Keeps the lines that start with the prefix and returns them without it, in the order printed:
// "saved X" gives "X".
std::vector<std::string> lines(const std::string& out, const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
    return found;
}

// The search goes on one character after each hit, so overlapping hits count as well: "aa" is
// found twice in "aaa".
int countOf(const std::string& out, const std::string& what) {
    int n = 0;
    for (auto at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
    return n;
}

// Two players are red and green, and three are red, blue and yellow, which is why green is refused
// in a match of three and blue in a match of two.
TEST(MatchCommandTest, RefusesBadSeatingWithItsLine) {
    struct Case {
        std::string command, reason;
    } cases[] = {
        {"match", "usage: match MODE"},
        {"match 5", "\"5\" is not a match mode"},
        {"match two", "\"two\" is not a match mode"},
        {"match 2 purple=easy", "unknown colour \"purple\""},
        {"match 3 green=easy", "green is not in play"},
        {"match 2 blue=hard", "blue is not in play"},
        {"match 2 red=expert", "unknown kind \"expert\""},
        {"match 2 red", "\"red\" is not COLOUR=KIND"},
        {"match 4 red=easy red=hard", "red is seated twice"},
    };
    for (const auto& c : cases) {
        const LudoRun r = ludo("# the seating\n" + c.command + "\n");
        EXPECT_EQ(r.status, 2) << c.command;
        EXPECT_NE(r.out.find("line 2: " + c.reason), std::string::npos) << c.command << "\n"
                                                                        << r.out;
    }
}

TEST(ComputerSeatsTest, AMatchOfComputersPlaysToItsEndWithoutAClick) {
    const LudoRun r =
        ludo("match 2 red=easy green=hard\nautoplay 3600\ndump @GameManager\nprefs\n");
    ASSERT_EQ(r.status, 0) << r.out;
    // Autoplay reports a roll or a move only when it makes one for a person. None may appear here,
    // although the match is played to its end.
    EXPECT_EQ(countOf(r.out, "rolls the die"), 0);
    EXPECT_EQ(countOf(r.out, " moves "), 0);
    EXPECT_NE(r.out.find("The match is over."), std::string::npos);
    const auto j = testing_support::jsonLines(r.out);
    ASSERT_EQ(j.size(), 2u);
    const json g = gameOf(j[0]);
    EXPECT_EQ(g["playerTurn"], "none");
    // Either colour may win, so the larger of the two counts is compared: the winner has all four
    // pieces in the house.
    EXPECT_EQ(std::max(g["totalRedInHouse"].get<int>(), g["totalGreenInHouse"].get<int>()), 4);
    EXPECT_FALSE(j[1].contains("SavedMatch"));  // a decided match is not kept
}

TEST(ComputerSeatsTest, AutoplayPlaysThePersonSeatOnly) {
    const LudoRun r =
        ludo("match 4 blue=hard green=normal yellow=easy\nautoplay 240\ndump @GameManager\n");
    ASSERT_EQ(r.status, 0) << r.out;
    // Transcript lines start with a bracket, which is cut off here. Red is not named in the
    // command and so stays a person, the only one autoplay may roll for.
    for (const auto& roll : lines(r.out, "[")) {
        if (roll.find("rolls the die") != std::string::npos) {
            EXPECT_NE(roll.find("RED rolls"), std::string::npos) << roll;
        }
    }
    EXPECT_GT(countOf(r.out, "RED rolls the die"), 3);
    const json g = gameOf(testing_support::jsonLines(r.out).back());
    int othersOut = 0;
    for (const char* c : {"blue", "green", "yellow"})
        for (int p = 1; p <= 4; ++p)
            othersOut += g[std::string(c) + "Player" + std::to_string(p) + "Steps"] > 0;
    EXPECT_GT(othersOut, 0) << "the computer seats moved no piece";
}

TEST(CustomMatchScreenTest, SeatsAMatchOfComputersFromTheMenu) {
    // Two colours; green normal -> hard -> person -> easy; red person -> easy.
    const LudoRun r = ludo(
        "scene \"Main Menu\"\nclick \"Custom match\"\nclick \"Colours 2\"\n"
        "click \"Green Seat\"\nclick \"Green Seat\"\nclick \"Green Seat\"\nclick \"Red Seat\"\n"
        "dump \"Green Seat Caption\"\ndump \"Blue Seat Row\"\n"
        "click \"Play Custom Match\"\nwait 0.5\nautoplay 3600\ndump\n");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto j = testing_support::jsonLines(r.out);
    // One line for each dump in script order: the caption of the green seat, the row of the blue
    // seat, then the whole app.
    ASSERT_EQ(j.size(), 3u) << r.out;
    EXPECT_EQ(j[0]["components"]["Label"]["text"], "Computer: easy");
    EXPECT_FALSE(j[1]["active"]);  // blue sits out of a two-colour match
    EXPECT_EQ(j[2]["scene"], "Ludo");
    EXPECT_EQ(j[2]["statics"]["MainMenuManager.howManyPlayers"], 2);
    EXPECT_EQ(countOf(r.out, "rolls the die"), 0);  // nobody to click for
    EXPECT_NE(r.out.find("The match is over."), std::string::npos);
}

// Die values for a whole match, the same in every run.
std::string dieValues(size_t from) {
    // The fixed seed makes each call draw the same sequence, so the scripts of separate runs can
    // be given the same die.
    std::mt19937 rng(23);
    std::uniform_int_distribution<int> d(1, 6);
    std::string out = "die";
    for (size_t i = 0; i < 1500; ++i) {
        const int v = d(rng);
        // The skipped values are still drawn, so the rest keep their places: dieValues(2) starts
        // with the third value of dieValues(0).
        if (i < from) continue;
        out += ' ';
        out += std::to_string(v);
    }
    return out + "\n";
}

TEST(ResumeTest, AResumedMatchEndsExactlyAsAnUninterruptedOne) {
    // Normal and hard choose without drawing lots, so the die alone decides the match.
    // Every roll is saved as it is made (and each move as it starts): a match resumed
    // after k roll saves goes on with the roll in progress, then roll k+1.
    const std::string seating = "match 2 red=normal green=hard\n";
    const std::string finish = "autoplay 3600\ndump @GameManager\ndump\n";
    const LudoRun whole = ludo(dieValues(0) + "report saves\n" + seating + finish);
    ASSERT_EQ(whole.status, 0) << whole.out;
    const auto allSaves = lines(whole.out, "saved ");
    ASSERT_GT(allSaves.size(), 40u);

    const std::string dir = freshDir("resume");
    const std::string store = "--data-dir '" + dir + "' --seed 4";
    const LudoRun first = ludo(dieValues(0) + "report saves\n" + seating + "autoplay 120\n", store);
    const auto before = lines(first.out, "saved ");
    ASSERT_FALSE(before.empty());
    ASSERT_LT(before.size(), allSaves.size());
    EXPECT_EQ(before, std::vector<std::string>(allSaves.begin(), allSaves.begin() + before.size()));

    const size_t rolls = static_cast<size_t>(
        std::count_if(before.begin(), before.end(), [](const std::string& record) {
            return record.find(";rolled=1;moving=none;") != std::string::npos;
        }));
    const LudoRun rest = ludo(dieValues(rolls) + "resume\n" + finish, store);
    ASSERT_EQ(rest.status, 0) << rest.out;
    const auto a = testing_support::jsonLines(whole.out), b = testing_support::jsonLines(rest.out);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    const json whole0 = gameOf(a[0]), resumed = gameOf(b[0]);
    for (const auto& [field, value] : whole0.items()) {
        if (field.ends_with("Steps") || field.starts_with("total") || field == "playerTurn" ||
            field == "currentPlayer" || field == "currentPlayerName") {
            EXPECT_EQ(resumed[field], value) << field;
        }
    }
    for (const auto& [name, value] : a[1]["statics"].items()) {
        if (name.find("ColName") != std::string::npos) {
            EXPECT_EQ(b[1]["statics"][name], value) << name;
        }
    }
}

// A match of two people closed at a moment of its second turn, then resumed. The game
// keeps no state beyond the store: ending the run is closing (or killing) the game.
struct Interrupted {
    json before, game, after;  // the GameManager as the first run ended; resumed: the
                               // GameManager and the whole dump
};

Interrupted interruptAndResume(const std::string& name, const std::string& moment,
                               const std::string& afterResume) {
    const std::string dir = freshDir(name);
    const std::string store = "--data-dir '" + dir + "' --seed 4";
    // Red rolls a 3 (no move: the turn passes), then green rolls a 6.
    const LudoRun first = ludo(
        "match 2\ndie 3 6\nclick Dice\nwait 1.2\nclick Dice\n" + moment + "dump @GameManager\n",
        store);
    EXPECT_EQ(first.status, 0) << first.out;
    const LudoRun rest = ludo("resume\n" + afterResume + "dump @GameManager\ndump\n", store);
    EXPECT_EQ(rest.status, 0) << rest.out;
    const auto a = testing_support::jsonLines(first.out), b = testing_support::jsonLines(rest.out);
    if (a.size() != 1 || b.size() != 2) return {};
    return {gameOf(a[0]), gameOf(b[0]), b[1]};
}

TEST(ResumeTest, AMatchClosedRightAfterARollResumesWithThatRoll) {
    // Closed before the move options showed; resumed, the same six is on the die, the
    // die takes no click (no second roll), and green's pieces may leave the yard.
    const Interrupted r = interruptAndResume("after-roll", "frames 2\n", "click Dice\nwait 1.2\n");
    ASSERT_FALSE(r.after.is_null());
    EXPECT_EQ(r.before["selectDiceNumAnimation"], 6);
    EXPECT_EQ(r.game["selectDiceNumAnimation"], 6);
    EXPECT_EQ(r.game["playerTurn"], "GREEN");
    EXPECT_EQ(r.after["platform"]["dice"]["GREEN"], json::parse("[0,0,0,0,0,1]"))
        << "the roll is counted once, the counts kept";
    EXPECT_EQ(r.after["platform"]["dice"]["RED"], json::parse("[0,0,1,0,0,0]"));
    int shown = 0;
    for (const auto& o : r.after["objects"]) {
        const std::string name = o["name"];
        if (name.rfind("GREEN PLAYER", 0) == 0 && name.ends_with(" Border"))
            shown += o["active"].get<bool>();
    }
    EXPECT_EQ(shown, 4) << "the six's move options";
}

TEST(ResumeTest, AMatchClosedMidMoveResumesWithThatMovesResult) {
    // Green's first piece had left the yard with the six and was on its way.
    const Interrupted r = interruptAndResume(
        "mid-move", "wait 1.2\ncall @GameManager GreenPlayer1Movement\nframes 2\n", "wait 2\n");
    ASSERT_FALSE(r.after.is_null());
    EXPECT_EQ(r.game["greenPlayer1Steps"], 1);
    EXPECT_EQ(r.game["currentPlayerName"], "GREEN PLAYER 1");
    EXPECT_EQ(r.game["playerTurn"], "GREEN") << "a six rolls again";
    EXPECT_EQ(r.after["platform"]["dice"]["GREEN"], json::parse("[0,0,0,0,0,1]"));
}

TEST(ResumeTest, EveryMatchIsSavedAndLeavingClearsIt) {
    const std::string dir = freshDir("leave");
    const std::string store = "--data-dir '" + dir + "' --seed 4";
    // A mode button's match is saved too, with its seats as they are.
    LudoRun r = ludo("scene \"Main Menu\"\nclick @op:VsAi\nwait 0.5\nautoplay 30\nprefs\n", store);
    auto j = testing_support::jsonLines(r.out);
    ASSERT_FALSE(j.empty()) << r.out;
    ASSERT_TRUE(j.back().contains("SavedMatch")) << r.out;
    EXPECT_NE(j.back()["SavedMatch"].get<std::string>().find("mode=2;custom=0;"),
              std::string::npos);
    EXPECT_NE(j.back()["SavedMatch"].get<std::string>().find("isAi=1;"), std::string::npos);
    // Resumed and left through the leave dialog: nothing is offered any more.
    r = ludo("resume\ncall @GameManager ExitMethod\ncall @GameManager YesMethod\nframes 2\nprefs\n",
             store);
    j = testing_support::jsonLines(r.out);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(j.back().contains("SavedMatch"));
    // The record held isAi=1, so leaving through the dialog resets the value as well as removing
    // the record.
    EXPECT_EQ(j.back()["isAi"], 0);
    // A third run on the same folder shows that the removal reached the store: there is nothing to
    // resume, and the script stops at its first line.
    r = ludo("resume\n", store);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("line 1: no saved match to resume"), std::string::npos) << r.out;
}

TEST(ResumeTest, TheFirstSceneOffersAndResumesASavedMatch) {
    const std::string dir = freshDir("offer");
    const std::string store = "--data-dir '" + dir + "' --seed 4";
    // This run is only there to leave an unfinished match in the store, so its output is not
    // looked at. The 3 expected at the end comes from its mode.
    ludo("match 3 red=hard blue=normal yellow=easy\nautoplay 60\n", store);
    const LudoRun r =
        ludo("frames 2\ndump \"Resume match\"\nclick \"Resume match\"\nframes 4\ndump\n", store);
    ASSERT_EQ(r.status, 0) << r.out;
    const auto j = testing_support::jsonLines(r.out);
    ASSERT_EQ(j.size(), 2u) << r.out;
    EXPECT_TRUE(j[0]["shown"]);
    EXPECT_EQ(j[1]["scene"], "Ludo");
    EXPECT_EQ(j[1]["statics"]["MainMenuManager.howManyPlayers"], 3);
}

TEST(ResumeTest, ARefusedRecordIsLoggedRemovedAndNotOffered) {
    const std::string steps57 = "57,57,57,57";
    const std::string cases[] = {
        "version=0;mode=2",
        "not a record at all",
        // A step past the path.
        "version=1;mode=2;custom=0;seats=person,person,person,person;isAi=0;turn=RED;"
        "steps=58,0,0,0/0,0,0,0/0,0,0,0/0,0,0,0;home=0,0,0,0;announced=0,0,0,0;"
        "paths=57,57,57,57;lastMoved=none;die=0",
        // A home count that disagrees with the pieces.
        "version=1;mode=2;custom=0;seats=person,person,person,person;isAi=0;turn=RED;"
        "steps=" +
            steps57 +
            "/0,0,0,0/0,0,0,0/0,0,0,0;home=3,0,0,0;announced=0,0,0,0;"
            "paths=57,57,57,57;lastMoved=none;die=0",
        // A decided match: red has won.
        "version=1;mode=2;custom=0;seats=person,person,person,person;isAi=0;turn=GREEN;"
        "steps=" +
            steps57 +
            "/0,0,0,0/0,0,0,0/0,0,0,0;home=4,0,0,0;announced=1,0,0,0;"
            "paths=57,57,57,57;lastMoved=none;die=6",
    };
    for (const auto& record : cases) {
        const std::string dir = freshDir("refused");
        {
            auto prefs = platform::openSqlitePrefsStore(dir + "/prefs.sqlite3");
            prefs->setString("SavedMatch", record);
            prefs->setInt("money", 25);
        }
        const std::string store = "--data-dir '" + dir + "' --seed 4";
        const LudoRun r = ludo(
            "frames 2\nlog\ndump \"Resume match\"\nprefs\nclick Play\nframes 3\ndump\n", store);
        ASSERT_EQ(r.status, 0) << record << "\n" << r.out;
        EXPECT_NE(r.out.find("Saved match refused ("), std::string::npos) << record << "\n"
                                                                          << r.out;
        const auto j = testing_support::jsonLines(r.out);
        ASSERT_EQ(j.size(), 3u) << r.out;
        EXPECT_FALSE(j[0]["active"]) << record;
        EXPECT_FALSE(j[1].contains("SavedMatch")) << record;
        EXPECT_EQ(j[1]["money"], 25) << "the rest of the store is kept";
        EXPECT_EQ(j[2]["scene"], "Main Menu") << "the game goes on";
    }
}

}  // namespace
