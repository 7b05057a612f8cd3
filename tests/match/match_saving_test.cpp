// The match saves itself after turn resolution; a store that refuses the write (a full
// disk) costs the save only, never the match.
#include <gtest/gtest.h>

#include "match/saved_match.h"
#include "match_fixture.h"
#include "platform/core/random.h"

namespace match_test {
namespace {

class FullDiskStore : public platform::MemoryPrefsStore {
  public:
    void setString(const std::string& key, const std::string& value) override {
        if (key == match::kSavedMatchKey)
            throw platform::PrefsError("prefs.sqlite3: database or disk is full");
        MemoryPrefsStore::setString(key, value);
    }
};

TEST(MatchSavingTest, TurnResolutionSavesTheBoardItLeaves) {
    MatchFixture f(2);
    platform::DieRandom::queue(3);
    f.call("DiceRoll");
    f.run(1.1);  // nothing may move: the turn passes to green
    const std::string saved = f.engine().prefs().getString(match::kSavedMatchKey);
    const auto read = match::decodeSavedMatch(saved);
    ASSERT_TRUE(read.match) << saved << ": " << read.error;
    EXPECT_EQ(read.match->turn, Colour::Green);
    EXPECT_EQ(read.match->die, 3);
    EXPECT_EQ(read.match->pathLengths[0], kPathLength);
}

TEST(MatchSavingTest, AStoreThatCannotSaveDoesNotStopTheMatch) {
    MatchFixture f(2, 1, std::make_unique<FullDiskStore>());
    platform::DieRandom::queue(3);
    platform::DieRandom::queue(5);
    f.call("DiceRoll");
    f.run(1.1);  // red passes; green, the computer, rolls at once
    EXPECT_EQ(f.get("playerTurn"), "GREEN");
    EXPECT_EQ(f.get("selectDiceNumAnimation"), 5);
    EXPECT_TRUE(
        f.logged("warning: The match could not be saved: prefs.sqlite3: database or disk is full"));
}

}  // namespace
}  // namespace match_test
