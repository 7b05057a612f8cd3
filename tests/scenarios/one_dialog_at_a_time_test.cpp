// The match's dialogs own the screen: while the leave dialog, the match-over card, the
// emote picker, the Dice panel or the settings screen is open, what lies under it takes
// no tap and no keyboard focus, and the back key closes the dialog on top.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match_scenario.h"

namespace match_scenario {
namespace {

bool shown(MatchScenario& s, const std::string& name) {
    return static_cast<bool>(s.engine().graph().find(name));
}

// The names Tab reaches, once round.
std::vector<std::string> focusable(MatchScenario& s) {
    std::vector<std::string> names;
    s.engine().focusedButton.reset();
    for (int i = 0; i < 80; ++i) {
        s.engine().focusNext(false);
        platform::GameObject* o = s.engine().focusedButton.get();
        if (!o || (!names.empty() && o->name() == names.front())) break;
        names.push_back(o->name());
    }
    return names;
}

// Taps where every control of the match lies outside the dialog; none may open its
// screen. A tap outside a picker may close it (`opener` opens it again).
void tapTheControlsBehind(MatchScenario& s, const std::string& dialog,
                          const std::string& opener = "") {
    for (const char* control :
         {"Dice Button", "Settings Button", "Emote Button", "Leave Button", "Share Button"}) {
        platform::GameObject* o = s.engine().graph().find(control).get();
        if (!o) continue;
        if (!opener.empty() && !shown(s, dialog)) s.click(opener);
        s.engine().input().queueClick({o->position().x, o->position().y});
        s.frame();
        if (!opener.empty()) continue;
        EXPECT_FALSE(shown(s, "Settings Screen") && dialog != "Settings Screen") << control;
        EXPECT_FALSE(shown(s, "Dice Screen") && dialog != "Dice Screen") << control;
        EXPECT_FALSE(shown(s, "Emote Picker") && dialog != "Emote Picker") << control;
        EXPECT_FALSE(shown(s, "Leave Dialog") && dialog != "Leave Dialog") << control;
        EXPECT_TRUE(shown(s, dialog)) << control << " closed " << dialog;
    }
}

TEST(OneDialogAtATime, WhatLiesUnderAnOpenDialogTakesNoTapNoFocus) {
    struct Case {
        const char* opener;
        const char* dialog;
        std::vector<std::string> reachable;  // some that Tab reaches while it is open
        bool tapOutsideCloses = false;
    } cases[] = {
        {"Leave Button", "Leave Dialog", {"Leave Dialog Leave", "Leave Dialog Stay"}},
        {"Dice Button", "Dice Screen", {"Dice Close", "Dice This match", "Dice All matches"}},
        {"Settings Button", "Settings Screen", {"Settings Close"}},
        {"Emote Button", "Emote Picker", {"SimpleSmile"}, true},
    };
    for (const Case& c : cases) {
        MatchScenario s;
        s.startMatch("2 Players");
        s.click("Rules Offer Not Now");
        s.click(c.opener);
        ASSERT_TRUE(shown(s, c.dialog)) << c.opener;
        const auto names = focusable(s);
        for (const char* behind : {"Dice Button", "Settings Button", "Emote Button", "Leave Button",
                                   "Dice", "Share Button"})
            EXPECT_EQ(std::count(names.begin(), names.end(), behind), 0)
                << behind << " takes the focus under " << c.dialog;
        for (const std::string& inside : c.reachable)
            EXPECT_EQ(std::count(names.begin(), names.end(), inside), 1)
                << inside << " in " << c.dialog;
        tapTheControlsBehind(s, c.dialog, c.tapOutsideCloses ? c.opener : "");
    }
}

TEST(OneDialogAtATime, TheBackKeyClosesTheLeaveDialogAndTheMatchGoesOn) {
    MatchScenario s;
    s.startMatch("2 Players");
    s.click("Leave Button");
    ASSERT_TRUE(shown(s, "Leave Dialog"));
    s.engine().input().queueBackKey();
    s.frame();
    s.frame();
    EXPECT_FALSE(shown(s, "Leave Dialog"));
    EXPECT_EQ(s.engine().scenes().activeSceneName(), "Ludo");
    // With no dialog open the key is the app's again (the shell's back-key rule).
    s.engine().input().queueBackKey();
    s.frame();
    EXPECT_TRUE(s.engine().input().backKeyDown());
}

TEST(OneDialogAtATime, TheMatchOverCardCoversTheControlsAndItsDiceButtonOpensThePanelOverIt) {
    MatchScenario s;
    s.startMatch("2 Players");
    s.decideMatch();
    s.frame();
    ASSERT_TRUE(shown(s, "Match Over"));
    tapTheControlsBehind(s, "Match Over");
    s.click("Match Over Dice");
    EXPECT_TRUE(shown(s, "Dice Screen"));
    const auto names = focusable(s);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Match Over Rematch"), 0)
        << "the card under the panel takes no focus";
}

}  // namespace
}  // namespace match_scenario
