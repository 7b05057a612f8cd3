/*
 * Checks that winnersText gives nothing for no winners, "wins" for one and "win" for several, with
 * "and" before the last name only.
 */
#include "match/winner_caption.h"

#include <gtest/gtest.h>

TEST(WinnerCaptionTest, NamesOneOrSeveralWinners) {
    struct Case {
        std::vector<std::string> winners;
        std::string text;
    };
    const Case cases[] = {
        {{}, ""},
        {{"Red"}, "Red wins!"},
        {{"Red", "Blue"}, "Red and Blue win!"},
        {{"Blue", "Green", "Yellow"}, "Blue, Green and Yellow win!"},
    };
    for (const Case& c : cases) EXPECT_EQ(match::winnersText(c.winners), c.text);
}
