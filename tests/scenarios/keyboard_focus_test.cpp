// Every control is reachable from the keyboard: Tab walks the buttons a click could reach
// in reading order, an open screen keeps the focus inside itself, the arrows move toward
// the nearest button that way, and Enter clicks the focused one as a pointer would.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "match_scenario.h"
#include "platform/core/random.h"
#include "platform/reflect/field_codec.h"
#include "platform/ui/ui_widgets.h"

namespace match_scenario {
namespace {

std::string focusName(MatchScenario& s) {
    platform::GameObject* o = s.engine().focusedButton.get();
    return o ? o->name() : "";
}

// The names Tab visits, once round.
std::vector<std::string> tabRound(MatchScenario& s) {
    std::vector<std::string> seen;
    s.engine().focusedButton.reset();
    for (int i = 0; i < 80; ++i) {
        s.engine().focusNext(false);
        const std::string name = focusName(s);
        if (!seen.empty() && name == seen.front()) break;
        seen.push_back(name);
    }
    return seen;
}

TEST(KeyboardFocus, TabReachesEveryMenuControlInReadingOrder) {
    MatchScenario s;
    const auto round = tabRound(s);
    const std::set<std::string> names(round.begin(), round.end());
    for (const char* control : {"How To Play Button", "Settings Button", "Play vs Computer",
                                "2 Players", "3 Players", "4 Players", "Rate Us", "Quit"})
        EXPECT_EQ(names.count(control), 1u) << control;
    ASSERT_GE(round.size(), 2u);
    EXPECT_EQ(round.front(), "How To Play Button");
    EXPECT_EQ(round.back(), "Quit");
    // Shift+Tab goes back round the other way.
    s.engine().focusedButton.reset();
    s.engine().focusNext(true);
    EXPECT_EQ(focusName(s), "Quit");
}

TEST(KeyboardFocus, ATextInputIsReachableAndEnterStartsTheTyping) {
    MatchScenario s;
    ASSERT_TRUE(s.engine().scenes().loadNow("MainMenu").ok());
    s.frame();
    const auto round = tabRound(s);
    ASSERT_NE(std::find(round.begin(), round.end(), "User Name Input"), round.end());
    s.engine().focusedButton = s.engine().graph().find("User Name Input");
    ASSERT_TRUE(s.engine().clickFocused());
    s.frame();
    EXPECT_EQ(s.engine().focusedInput.get(), s.engine().graph().find("User Name Input").get());
}

TEST(KeyboardFocus, AnOpenScreenKeepsTheFocusInsideAndEnterClicks) {
    MatchScenario s;
    s.click("Settings Button");
    for (const std::string& name : tabRound(s)) {
        platform::GameObject* o = s.engine().graph().find(name).get();
        ASSERT_NE(o, nullptr) << name;
        bool inside = false;
        for (platform::GameObject* p = o; p; p = p->parent())
            inside = inside || p->name() == "Settings Screen";
        EXPECT_TRUE(inside) << name << " is under the open screen";
    }
    // The arrows go along a row and down a column; nothing lies left of a row's first
    // button. Enter presses the focused one.
    s.engine().focusedButton = s.engine().graph().find("Effects volume Up");
    s.engine().focusToward({0, 1});
    EXPECT_EQ(focusName(s), "Music volume Up");
    s.engine().focusToward({-1, 0});
    EXPECT_EQ(focusName(s), "Music volume Down");
    s.engine().focusToward({-1, 0});
    EXPECT_EQ(focusName(s), "Music volume Down");
    ASSERT_TRUE(s.engine().clickFocused());
    s.frame();
    EXPECT_EQ(s.object("Music volume Value").getComponent<platform::Label>()->text, "90 %");
}

TEST(KeyboardFocus, AMatchIsPlayableFromTheKeyboard) {
    MatchScenario s;
    s.engine().focusedButton = s.engine().graph().find("2 Players");
    ASSERT_TRUE(s.engine().clickFocused());
    for (int i = 0; i < 5 && !s.game(); ++i) s.frame();
    ASSERT_NE(s.game(), nullptr);
    s.run(0.2);
    s.engine().random().queueDie(6);
    // Tab to the die and roll it, then to the highlighted piece and move it.
    auto tabTo = [&](const std::string& name) {
        for (int i = 0; i < 40 && focusName(s) != name; ++i) s.engine().focusNext(false);
        return focusName(s) == name;
    };
    ASSERT_TRUE(tabTo("Dice"));
    ASSERT_TRUE(s.engine().clickFocused());
    s.frame();
    EXPECT_TRUE(s.object("Dice Face 6").shown());
    s.run(1.05);
    ASSERT_TRUE(tabTo("RED PLAYER 1"));
    ASSERT_TRUE(s.engine().clickFocused());
    s.frame();
    s.settle();
    EXPECT_EQ(s.field("redPlayer1Steps"), 1);
    // A button that stops taking clicks cannot be clicked from the keyboard either.
    s.engine().focusedButton = s.engine().graph().find("RED PLAYER 2");
    EXPECT_FALSE(s.engine().clickFocused());
}

}  // namespace
}  // namespace match_scenario
