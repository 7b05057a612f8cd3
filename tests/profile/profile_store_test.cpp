// The profile of the shell: first-run defaults, later runs, labels, rewards, tracks and
// the user name.
#include <limits>

#include "profile/money_text.h"
#include "shell_fixture.h"

using profile_testing::ShellTest;

namespace {

// Tests compare this whole list with the recorded writes, so the order counts as much as the
// values. The marker PlayerBaseInfo comes last.
const std::vector<std::string> kBaseWrites = {
    "experience=10",   "level=1",      "wins=0",      "money=5",
    "Gems=0",          "adsWatched=0", "RewardGot=0", "ChosenPlayerCharacter=0",
    "PlayerBaseInfo=1"};

// Gives three writes per track in the form RecordingPrefs uses, with strings quoted and numbers
// bare. {"UP", "Shape of You"} becomes UP="Shape of You", BestUP=0 and isFavoriteUP=0.
std::vector<std::string> trackWrites(
    const std::vector<std::pair<std::string, std::string>>& tracks) {
    std::vector<std::string> out;
    for (auto& [key, name] : tracks) {
        out.push_back(key + "=\"" + name + "\"");
        out.push_back("Best" + key + "=0");
        out.push_back("isFavorite" + key + "=0");
    }
    return out;
}

// The position of a track is also the index of its label: Roar stands at 6 and its best score
// shows in "Best 6". Reordering the list breaks both the write order and those lookups.
const std::vector<std::pair<std::string, std::string>> kTrackDefaults = {
    {"CONAN", "Up"},
    {"UP", "Shape of You"},
    {"Despacito", "Despacito"},
    {"ShapeOfYou", "DetectiveConan"},
    {"UptownFunk", "Up town Funk"},
    {"GANGNAMSTYLE", "GANGNAM STYLE"},
    {"Roar", "Roar"},
    {"CountingStars", "Counting Stars"},
    {"Faded", "Faded"},
    {"ShakeItOff", "Shake It Off"},
    {"LeanOn", "Lean On"},
    {"CheapThrills", "Cheap Thrills"}};

TEST_F(ShellTest, FirstRunWritesTheBaseProfileAfterTwoSecondsAndTheTrackDefaultsAfterThree) {
    // Times count from the frame in which the shell started. Frames last 1/30 s, so the checks
    // stand a little before and after each whole second.
    runUntil(1.9);
    EXPECT_TRUE(prefs->writes.empty());
    EXPECT_EQ(text("Level"), "-");
    runUntil(2.05);
    EXPECT_EQ(prefs->writes, kBaseWrites);
    EXPECT_EQ(text("Level"), "1");
    EXPECT_EQ(text("Money"), "5");
    EXPECT_EQ(text("Gems"), "0");
    // The track labels still hold their scene text here, because they wait for the third second.
    EXPECT_EQ(text("Best 0"), "-");
    runUntil(3.05);
    auto all = kBaseWrites;
    for (auto& w : trackWrites(kTrackDefaults)) all.push_back(w);
    EXPECT_EQ(prefs->writes, all);
    // All fifteen labels: the last three tracks have no defaults and read 0.
    for (int j = 0; j < 15; ++j) EXPECT_EQ(text("Best " + std::to_string(j)), "Best: 0") << j;
    // Showing 0 for a track without a stored score must not create its key.
    EXPECT_FALSE(prefs->hasKey("BestMustang"));
}

TEST_F(ShellTest, StoreFromAnEarlierRunIsNotRewrittenAndItsValuesAreShown) {
    runUntil(3.5);
    auto earlier = prefs->all();
    startShell([&](platform::PrefsStore& store) {
        for (auto& [name, value] : earlier)
            std::visit(
                [&store, &key = name](auto&& v) {  // clang 14 cannot capture a binding
                    // The stored value is either a string or a number, and it has to go back
                    // through the setter of its own type.
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                        store.setString(key, v);
                    else
                        store.setInt(key, v);
                },
                value);
        // These come after the copied values and so override them. startShell clears the recorded
        // writes after seeding, so the empty list checked below speaks for the shell alone.
        store.setInt("money", 25);
        store.setInt("BestRoar", 40);
    });
    runUntil(3.5);
    EXPECT_TRUE(prefs->writes.empty()) << testing::PrintToString(prefs->writes);
    EXPECT_EQ(text("Money"), "25");
    EXPECT_EQ(text("Best 6"), "Best: 40");
}

TEST_F(ShellTest, WhatThePlayerEarnedBeforeTheFirstWritesIsKept) {
    // Rewards in the first seconds, and a best score stored before its track's defaults:
    // the defaults fill in only what has no value yet, the marker with them.
    runUntil(1.0);
    // No money is stored yet, so the rewards count from 0 and give 5 + 5 = 10. The default of 5
    // must then neither replace that sum nor be added to it.
    shell().addMoney();
    shell().addMoney();
    shell().addGems();
    prefs->setInt("BestRoar", 40);
    runUntil(3.5);
    EXPECT_EQ(prefs->getInt("money"), 10);
    EXPECT_EQ(prefs->getInt("Gems"), 5);
    EXPECT_EQ(text("Money"), "10");
    EXPECT_EQ(prefs->getInt("level"), 1);
    EXPECT_EQ(prefs->getInt("experience"), 10);
    EXPECT_TRUE(prefs->hasKey("PlayerBaseInfo"));
    EXPECT_EQ(prefs->getInt("BestRoar"), 40);
    // Only the best score was stored early. The key "Roar" itself was absent, so the name and the
    // favourite flag are still filled in around the 40.
    EXPECT_EQ(prefs->getString("Roar"), "Roar");
    EXPECT_TRUE(prefs->hasKey("isFavoriteRoar"));
    EXPECT_EQ(text("Best 6"), "Best: 40");
}

TEST_F(ShellTest, PresentTrackKeyGetsNoDefaultsWhateverItHolds) {
    startShell([](platform::PrefsStore& s) { s.setString("UP", "anything"); });
    runUntil(3.5);
    auto expected = kBaseWrites;
    auto tracks = kTrackDefaults;
    // Removes UP, the second entry, with all three of its writes: a present track key also holds
    // back BestUP and isFavoriteUP.
    tracks.erase(tracks.begin() + 1);
    for (auto& w : trackWrites(tracks)) expected.push_back(w);
    EXPECT_EQ(prefs->writes, expected);
    EXPECT_EQ(prefs->getString("UP"), "anything");
}

TEST_F(ShellTest, MoneyLabelShowsEveryAmountAndGoesWithoutALabel) {
    for (int32_t money : {0, 5, 1234567, 12345678, 123456789}) {
        prefs->setInt("money", money);
        shell().GetMoneyTxt();
        EXPECT_EQ(text("Money"), profile::moneyText(money)) << money;
    }
    shell().moneyTxt.reset();
    prefs->setInt("money", 77);
    shell().GetMoneyTxt();  // reads, shows nothing, does not fail
    EXPECT_EQ(engine->scenes().requested().size(), 0u);
}

TEST_F(ShellTest, TwoMoneyRewardsOnAFreshProfileGiveFifteenAndAskForOneInterstitialEach) {
    // Falls between the two rounds of defaults: money is already 5, so the rewards lead to 10 and
    // 15.
    runUntil(2.5);
    // The count covers the engine's whole run, so only the difference from here on tells what a
    // reward asked for.
    const int before = interstitialDecisions();
    shell().addMoney();
    EXPECT_EQ(prefs->getInt("money"), 10);
    EXPECT_EQ(interstitialDecisions(), before + 1);
    shell().addMoney();
    EXPECT_EQ(prefs->getInt("money"), 15);
    EXPECT_EQ(interstitialDecisions(), before + 2);
    // The labels are not refreshed by a reward.
    EXPECT_EQ(text("Money"), "5");
    shell().addGems();
    EXPECT_EQ(prefs->getInt("Gems"), 5);
    EXPECT_EQ(interstitialDecisions(), before + 3);
}

TEST_F(ShellTest, RewardsStopAtTheLargestValueAndAreStoredEvenWithoutAnAdsComponent) {
    struct Case {
        const char* key;
        int32_t stored, after;
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // A reward adds 5 and is capped at the int32 limit: kMax - 2 would overflow and ends at kMax,
    // while kMax - 5 reaches it exactly. A negative amount is not lifted to zero first, so -10
    // becomes -5.
    const Case cases[] = {{"money", kMax - 2, kMax},
                          {"money", kMax, kMax},
                          {"Gems", kMax - 5, kMax},
                          {"Gems", -10, -5}};
    for (const Case& c : cases) {
        prefs->setInt(c.key, c.stored);
        std::string(c.key) == "money" ? shell().addMoney() : shell().addGems();
        EXPECT_EQ(prefs->getInt(c.key), c.after) << c.key << " " << c.stored;
    }
    // The frame after this lets the destruction take effect before the next reward looks for the
    // ads object.
    engine->graph().destroy(*engine->graph().findWithTag("AdsManager"));
    frame();
    prefs->setInt("Gems", 1);
    callOperation(shell(), "addGems", platform::Arg{});
    // The failed lookup costs only the ad: the reward is stored all the same, 1 + 5 = 6.
    EXPECT_EQ(prefs->getInt("Gems"), 6);
    EXPECT_TRUE(logged("no object tagged \"AdsManager\""));
}

TEST_F(ShellTest, SavingTrackStatsNeverLowersAStoredBestScore) {
    struct Case {
        bool stored;
        int32_t best, after;
    };
    // A missing score is created as 0, while a present one stays as it is, even -3, which is below
    // that default.
    for (const Case c : {Case{false, 0, 0}, Case{true, 42, 42}, Case{true, -3, -3}}) {
        // Clears what the previous case left, so that a case with stored = false really starts
        // without the key.
        prefs->deleteKey("BestCONAN");
        if (c.stored) prefs->setInt("BestCONAN", c.best);
        shell().currentMusic = 7;
        shell().savePlayerMusicStats();
        EXPECT_EQ(prefs->getInt("ChosenPlayerMusic"), 7);
        EXPECT_TRUE(prefs->hasKey("BestCONAN"));
        EXPECT_EQ(prefs->getInt("BestCONAN"), c.after);
    }
}

TEST_F(ShellTest, ChoosingATrackRemembersItAndOpensItsScene) {
    shell().saveChosenPlayerMusic(4);
    EXPECT_EQ(shell().currentMusic, 4);
    EXPECT_EQ(prefs->getInt("ChosenPlayerMusic"), 4);
    EXPECT_EQ(engine->scenes().requested(), std::vector<std::string>{"Zentor 1"});
}

TEST_F(ShellTest, SavedUserNameIsShownAnEmptyOneToo) {
    auto* input = engine->graph().findAny("Name Input")->getComponent<platform::TextInput>();
    for (const std::string name : {"Ann", ""}) {
        input->text = name;
        shell().saveUserName();
        // An empty name is a stored value too, and hasKey tells it apart from a name that was
        // never saved.
        EXPECT_TRUE(prefs->hasKey("PlayerUserName"));
        EXPECT_EQ(prefs->getString("PlayerUserName"), name);
        EXPECT_EQ(text("User Name"), name);
    }
    // The name label shows the saved name from the shell's start.
    startShell([](platform::PrefsStore& s) { s.setString("PlayerUserName", "Bo"); });
    EXPECT_EQ(text("User Name"), "Bo");
}

TEST_F(ShellTest, ANameWithInvalidUtf8IsStoredAndShownWithReplacementCharacters) {
    // Each broken sequence becomes one U+FFFD, as far as it reads as the start of a
    // character; valid text around it is kept as typed.
    const std::string kMark = "\xEF\xBF\xBD";
    // E2 82 is a sound start of a three-byte character, so the pair gives one mark. C0 cannot
    // start a character, ED A0 would begin a surrogate and F4 90 lies past U+10FFFF, so in those
    // cases each byte gets its own mark. The literal with "b" is split because b is a hex digit
    // and would otherwise join the escape before it.
    const std::pair<std::string, std::string> cases[] = {
        {"Zo\xC3\xAB \xF0\x9F\x8E\xB2", "Zo\xC3\xAB \xF0\x9F\x8E\xB2"},
        {"Ann\xFF", "Ann" + kMark},
        {"a\xC3", "a" + kMark},
        {"\xE2\x82x", kMark + "x"},
        {"\xF0\x9F\x8E", kMark},
        {"a\xC0\xAF"
         "b",
         "a" + kMark + kMark + "b"},
        {"\xED\xA0\x80", kMark + kMark + kMark},
        {"\xF4\x90\x80\x80", kMark + kMark + kMark + kMark},
        {"\x80\xBF", kMark + kMark},
    };
    auto* input = engine->graph().findAny("Name Input")->getComponent<platform::TextInput>();
    for (const auto& [typed, kept] : cases) {
        input->text = typed;
        shell().saveUserName();
        EXPECT_EQ(prefs->getString("PlayerUserName"), kept) << typed;
        EXPECT_EQ(text("User Name"), kept) << typed;
    }
    // A name stored as typed by an older version shows the same way and stays as stored.
    prefs->setString("PlayerUserName", "Bo\xFF");
    // Refreshes the name label from the store. Replacement happens here for display only and
    // writes nothing back.
    shell().printKey();
    EXPECT_EQ(text("User Name"), "Bo" + kMark);
    EXPECT_EQ(prefs->getString("PlayerUserName"), "Bo\xFF");
}

TEST_F(ShellTest, BestScoreLabelsSkipEmptyEntriesAndStopAfterTheFifteenthTrack) {
    prefs->setInt("BestMustang", 7);
    auto labels = shell().MusicBestTxts;
    // An empty entry must be passed over without shifting the others: label 12 still gets track
    // 12, and label 5 keeps its scene text.
    shell().MusicBestTxts[5].reset();
    shell().MusicBaseInfoSaver();
    EXPECT_EQ(text("Best 12"), "Best: 7");
    EXPECT_EQ(text("Best 13"), "Best: 0");
    EXPECT_EQ(text("Best 5"), "-");

    // A sixteenth label has no track: the labels before it are set, then it fails.
    shell().MusicBestTxts = labels;
    // The extra entry is the first label again. Position 15 fails before anything is written to
    // it, so "Best 0" keeps the 3 set in its own turn.
    shell().MusicBestTxts.push_back(labels[0]);
    prefs->setInt("BestCONAN", 3);
    // Called by name through callOperation, so the failure ends up in the log, where the last
    // check looks for it.
    callOperation(shell(), "MusicBaseInfoSaver", platform::Arg{});
    EXPECT_EQ(text("Best 0"), "Best: 3");
    EXPECT_TRUE(logged("there is no track at position 15"));
}

}  // namespace
