// The leave dialog and the match-over screen's buttons: every way out clears "isAi".
#include <gtest/gtest.h>

#include "match_fixture.h"

namespace match_test {
namespace {

// The second ExitMethod call checks that asking again leaves the dialog open instead of toggling
// it. Declining must request no scene, so the match stays loaded.
TEST(LeaveDialogTest, OpensOnceAndClosesOnDecline) {
    MatchFixture f;
    f.call("ExitMethod");
    f.call("ExitMethod");
    EXPECT_TRUE(f.shown("Leave Dialog"));
    f.call("NoMethod");
    EXPECT_FALSE(f.shown("Leave Dialog"));
    EXPECT_TRUE(f.engine().scenes().requested().empty());
}

struct ExitCase {
    std::string op;
    std::string scene;
};

class WayOut : public ::testing::TestWithParam<ExitCase> {};

// The fixture stores "isAi" as 1 first, so reading 0 proves the operation wrote it. The size check
// catches a scene requested twice.
TEST_P(WayOut, ClearsIsAiAndLoadsItsScene) {
    MatchFixture f(2, 1);
    f.call(GetParam().op);
    EXPECT_EQ(f.engine().prefs().getInt("isAi"), 0);
    ASSERT_EQ(f.engine().scenes().requested().size(), 1u);
    EXPECT_EQ(f.engine().scenes().requested().back(), GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(Buttons, WayOut,
                         ::testing::Values(ExitCase{"YesMethod", "Main Menu"},
                                           ExitCase{"YesGameCompleted", "Ludo"},
                                           ExitCase{"NoGameCompleted", "Main Menu"}));

TEST(MatchOverTest, GameCompletedShowsTheScreenAndClearsIsAi) {
    MatchFixture f(2, 1);
    f.call("GameCompleted");
    EXPECT_TRUE(f.shown("Match Over"));
    EXPECT_EQ(f.engine().prefs().getInt("isAi"), 0);
}

// Frames last 1/30 s, so the first run ends after 42 frames at 1.4 s and the second after 5 more,
// at about 1.57 s. The routine leaves "isAi" at 1, unlike GameCompleted.
TEST(MatchOverTest, TheRoutineShowsTheScreenAfterOneAndAHalfSeconds) {
    MatchFixture f(3, 1);
    f.call("GameCompletedCoroutine");
    f.run(1.4);
    EXPECT_FALSE(f.shown("Match Over"));
    f.run(0.15);
    EXPECT_TRUE(f.shown("Match Over"));
    EXPECT_EQ(f.engine().prefs().getInt("isAi"), 1);
}

}  // namespace
}  // namespace match_test
