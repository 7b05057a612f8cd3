// The match saves itself after turn resolution; a store that refuses the write (a full
// disk) costs the save only, never the match, and a save it cannot remove at the end is
// never offered again.
#include <gtest/gtest.h>

#include "match/resume_offer.h"
#include "match/saved_match.h"
#include "match_fixture.h"
#include "platform/core/random.h"

namespace match_test {
namespace {

// A disk that is full, while `full`, for the saved match: it can be neither written nor
// removed.
class FullDiskStore : public platform::MemoryPrefsStore {
  public:
    void setString(const std::string& key, const std::string& value) override {
        refuse(key);
        MemoryPrefsStore::setString(key, value);
    }
    void deleteKey(const std::string& key) override {
        refuse(key);
        MemoryPrefsStore::deleteKey(key);
    }
    bool full = true;

  private:
    void refuse(const std::string& key) const {
        if (full && key == match::kSavedMatchKey)
            throw platform::PrefsError("prefs.sqlite3: database or disk is full");
    }
};

TEST(MatchSavingTest, TurnResolutionSavesTheBoardItLeaves) {
    MatchFixture f(2);
    f.engine().random().queueDie(3);
    f.call("DiceRoll");
    f.run(1.1);  // nothing may move: the turn passes to green
    const std::string saved = f.engine().prefs().getString(match::kSavedMatchKey);
    const auto read = match::decodeSavedMatch(saved, f.game().rulesBoard());
    ASSERT_TRUE(read.match) << saved << ": " << read.error;
    EXPECT_EQ(read.match->turn, Colour::Green);
    EXPECT_EQ(read.match->die, 3);
    EXPECT_EQ(read.match->pathLengths[0], kPathLength);
}

TEST(MatchSavingTest, AStoreThatCannotSaveDoesNotStopTheMatch) {
    MatchFixture f(2, 1, std::make_unique<FullDiskStore>());
    f.engine().random().queueDie(3);
    f.engine().random().queueDie(5);
    f.call("DiceRoll");
    f.run(1.1);  // red passes; green, the computer, rolls at once
    EXPECT_EQ(f.get("playerTurn"), "GREEN");
    EXPECT_EQ(f.get("selectDiceNumAnimation"), 5);
    EXPECT_TRUE(
        f.logged("warning: The match could not be saved: prefs.sqlite3: database or disk is full"));
}

TEST(MatchSavingTest, AMatchDecidedWhileItsSaveCannotBeRemovedIsNeverOfferedAgain) {
    auto store = std::make_unique<FullDiskStore>();
    FullDiskStore& disk = *store;
    disk.full = false;
    MatchFixture f(2, std::nullopt, std::move(store));
    platform::PrefsStore& prefs = f.engine().prefs();
    platform::Services& services = f.engine().services();
    const rules::Board& board = f.game().rulesBoard();
    f.engine().random().queueDie(3);
    f.call("DiceRoll");
    f.run(1.1);  // saved: the turn passes to green
    ASSERT_TRUE(match::offerableSavedMatch(services, board));

    // The disk fills up; red then wins. The end goes on as always.
    disk.full = true;
    f.set("totalRedInHouse", 4);
    f.set("playerTurn", "RED");
    f.call("InitializeDice");
    f.run(1.1);
    EXPECT_TRUE(f.shown("Red Screen"));
    EXPECT_TRUE(f.shown("Match Over"));
    EXPECT_TRUE(
        f.logged("warning: The saved match could not be removed: prefs.sqlite3: "
                 "database or disk is full; it is not offered again"));
    // Neither in this run, nor at the next start while the disk is full...
    EXPECT_FALSE(match::offerableSavedMatch(services, board));
    match::withdrawnSavedMatch(services).reset();
    EXPECT_FALSE(match::offerableSavedMatch(services, board));
    EXPECT_TRUE(prefs.hasKey(match::kSavedMatchKey));
    // ... and once there is room again in this run, the record is removed when read.
    f.call("InitializeDice");
    disk.full = false;
    EXPECT_FALSE(match::offerableSavedMatch(services, board));
    EXPECT_FALSE(prefs.hasKey(match::kSavedMatchKey));
}

}  // namespace
}  // namespace match_test
