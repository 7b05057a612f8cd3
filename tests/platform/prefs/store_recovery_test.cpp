// The SQLite store after the worst moments of its file: a first start or a transaction
// killed at any step, an interrupted change with its rollback journal still beside the
// file, a full disk, a file that cannot be opened at all.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

#include "faulty_vfs.h"
#include "platform/prefs/prefs_store.h"
#include "prefs_test_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace testing_files;
using testing_vfs::FaultyVfs;

class StoreRecoveryTest : public testing::Test {
  protected:
    fs::path file() const { return folder_.path() / "prefs.sqlite3"; }
    fs::path journal() const { return file().string() + "-journal"; }

    std::set<std::string> filesInFolder() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    // The message of the PrefsError that opening throws ("" when the store opens).
    std::string openError() {
        try {
            openSqlitePrefsStore(file().string());
        } catch (const PrefsError& e) {
            return e.what();
        }
        return "";
    }

    TempFolder folder_;
};

TEST_F(StoreRecoveryTest, ATransactionKilledAtAnyStepLeavesAllOfItOrNone) {
    const std::vector<std::string> keys = {"experience", "level",         "wins",
                                           "money",      "Gems",          "adsWatched",
                                           "RewardGot",  "PlayerBaseInfo"};
    bool killed = true;
    int step = 1;
    for (; killed; ++step) {
        SCOPED_TRACE("killed at file step " + std::to_string(step) + " of the transaction");
        fs::remove_all(folder_.path());
        openSqlitePrefsStore(file().string())->setInt("money", 25);
        killed = runUntilKilled([&] {
            FaultyVfs vfs;
            auto store = openSqlitePrefsStore(file().string());
            vfs.faults.killAtStep = vfs.steps() + step;
            store->transaction([&] {
                for (const std::string& key : keys)
                    if (!store->hasKey(key)) store->setInt(key, 1);
            });
        });
        auto store = openSqlitePrefsStore(file().string());
        EXPECT_EQ(store->getInt("money"), 25);
        const auto values = store->all();
        EXPECT_TRUE(values.size() == 1 || values.size() == keys.size()) << values.size();
        if (!killed) {
            EXPECT_EQ(values.size(), keys.size());
        }
        ASSERT_LT(step, 1000) << "the child never finished";
    }
    EXPECT_GT(step, 2) << "too few steps to have been killed mid-way";
}

TEST_F(StoreRecoveryTest, AFirstStartKilledAtAnyStepLeavesAStoreThatOpens) {
    // The child makes the store and its first value; it is killed before its first file
    // step, then before its second, and so on until it finishes.
    bool killed = true;
    int step = 1;
    for (; killed; ++step) {
        SCOPED_TRACE("killed at file step " + std::to_string(step));
        fs::remove_all(folder_.path());
        killed = runUntilKilled([&] {
            FaultyVfs vfs;
            vfs.faults.killAtStep = step;
            openSqlitePrefsStore(file().string())->setInt("money", 5);
        });
        {
            std::unique_ptr<PrefsStore> store;
            ASSERT_NO_THROW(store = openSqlitePrefsStore(file().string()));
            const int32_t money = store->getInt("money");
            EXPECT_TRUE(money == 0 || money == 5) << money;
            if (!killed) {
                EXPECT_EQ(money, 5);
            }
            store->setInt("level", 1);
        }
        // Nothing of the interrupted start is left beside the store.
        EXPECT_EQ(filesInFolder(), std::set<std::string>{"prefs.sqlite3"});
        ASSERT_LT(step, 1000) << "the child never finished";
    }
    EXPECT_GT(step, 5) << "too few steps to have been killed mid-way";
}

void makeStore(const fs::path& file) {
    auto store = openSqlitePrefsStore(file.string());
    store->setInt("money", 5);
    store->setString("PlayerUserName", "Ann");
}

// Runs `prepare`, then `change` in a child that is killed once the change is written into
// the file but before its rollback journal is removed: the state a crash leaves for the
// next start to undo.
void interruptChange(const fs::path& file, const std::string& prepare, const std::string& change) {
    const bool killed = runUntilKilled([&] {
        FaultyVfs vfs;
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, prepare.c_str(), nullptr, nullptr, nullptr);
        vfs.faults.killAtFirstDatabaseSync = true;
        sqlite3_exec(db, change.c_str(), nullptr, nullptr, nullptr);
    });
    ASSERT_TRUE(killed) << "the change was not interrupted";
    ASSERT_TRUE(fs::exists(file.string() + "-journal"));
}

TEST_F(StoreRecoveryTest, AnInterruptedChangeOfOurStoreIsRolledBack) {
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> make;
        std::string money;  // what "money" reads once the change is undone
    };
    const std::vector<Case> cases = {
        // What an earlier version left when it was killed while setting up a new file.
        {"a first start stopped while switching to the log",
         [](const fs::path& f) { interruptChange(f, "", "PRAGMA journal_mode = WAL"); }, "0"},
        {"a store changed in rollback mode by another program",
         [](const fs::path& f) {
             makeStore(f);
             interruptChange(f, "PRAGMA journal_mode = DELETE",
                             "UPDATE prefs SET value = 6 WHERE key = 'money'");
         },
         "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_.path());
        fs::create_directories(folder_.path());
        c.make(file());
        auto store = openSqlitePrefsStore(file().string());
        EXPECT_EQ(std::to_string(store->getInt("money")), c.money);
        store->setInt("level", 2);
        store.reset();
        EXPECT_FALSE(fs::exists(journal()));
        EXPECT_EQ(openSqlitePrefsStore(file().string())->getInt("level"), 2);
        // The store is back in write-ahead logging (byte 18 of its header).
        EXPECT_EQ(readBytes(file()).at(18), 2);
    }
}

TEST_F(StoreRecoveryTest, ALogLeftWithoutItsStoreIsNotTakenIntoANewOne) {
    // The store was removed by hand, its log of changes not: that log belongs to no file.
    makeStore(file());
    const fs::path wal = file().string() + "-wal";
    std::string log;
    {
        OtherConnection other(file());
        other.exec("PRAGMA wal_autocheckpoint = 0; UPDATE prefs SET value = 6 WHERE key = 'money'");
        log = readBytes(wal);
    }
    ASSERT_FALSE(log.empty());
    fs::remove(file());
    writeBytes(wal, log);

    auto store = openSqlitePrefsStore(file().string());
    EXPECT_TRUE(store->all().empty());
    store->setInt("level", 1);
    store.reset();
    EXPECT_EQ(openSqlitePrefsStore(file().string())->all().size(), 1u);
}

TEST_F(StoreRecoveryTest, AnotherProgramsInterruptedChangeIsLeftAlone) {
    {
        OtherConnection other(file());
        other.exec("CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('keep')");
    }
    interruptChange(file(), "", "INSERT INTO notes VALUES ('half done')");
    const std::string bytes = readBytes(file());
    const std::string journalBytes = readBytes(journal());

    const std::string error = openError();
    EXPECT_NE(error.find("of another program"), std::string::npos) << error;
    EXPECT_NE(error.find("left as it was"), std::string::npos) << error;
    EXPECT_TRUE(readBytes(file()) == bytes) << "the file was changed";
    EXPECT_TRUE(readBytes(journal()) == journalBytes) << "the journal was changed";
}

TEST_F(StoreRecoveryTest, AFullDiskIsReportedAsSuchWithItsFolderAndLosesNothing) {
    struct Case {
        std::string name;
        bool failsAtOpen;  // else at the write after the store opened
        testing_vfs::Faults faults;
    };
    std::vector<Case> cases(2);
    cases[0] = {"no room for the shared-memory file", true, {}};
    cases[0].faults.diskFullOnSharedMemory = true;
    cases[1] = {"no room for the log", false, {}};
    cases[1].faults.diskFullOnWrite = true;

    const std::string where = "the disk holding \"" + folder_.path().string() + "\" is full";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_.path());
        makeStore(file());
        const std::string before = readBytes(file());
        {
            FaultyVfs vfs;
            std::unique_ptr<PrefsStore> store;
            if (!c.failsAtOpen) store = openSqlitePrefsStore(file().string());
            vfs.faults = c.faults;
            std::string error;
            try {
                if (store) {
                    store->setInt("money", 6);
                } else {
                    openSqlitePrefsStore(file().string());
                }
            } catch (const PrefsError& e) {
                error = e.what();
            }
            EXPECT_NE(error.find(file().string()), std::string::npos) << error;
            EXPECT_NE(error.find(where), std::string::npos) << error;
            vfs.faults = {};
            if (store) {
                EXPECT_EQ(store->getInt("money"), 5);
            }
        }
        if (c.failsAtOpen) {
            EXPECT_TRUE(readBytes(file()) == before) << "the file was changed";
        }
        auto store = openSqlitePrefsStore(file().string());
        EXPECT_EQ(store->getInt("money"), 5);
        EXPECT_EQ(store->getString("PlayerUserName"), "Ann");
    }
}

TEST_F(StoreRecoveryTest, AFullDiskStillTakesASmallChangeInTheRoomItsLogHolds) {
    // A disk that filled up while the game ran: a change that needs the log to grow is
    // refused, but once the log is copied into the file its own room takes the change.
    FaultyVfs vfs;
    auto store = openSqlitePrefsStore(file().string());
    for (int i = 0; i < 40; ++i) store->setString("SavedMatch", "turn " + std::to_string(i));
    store->setInt("money", 5);
    vfs.faults.diskFullBeyondEnd = true;
    EXPECT_NO_THROW(store->deleteKey("SavedMatch"));
    EXPECT_NO_THROW(store->transaction([&] { store->setInt("money", 6); }));
    vfs.faults = {};
    store.reset();
    store = openSqlitePrefsStore(file().string());
    EXPECT_FALSE(store->hasKey("SavedMatch"));
    EXPECT_EQ(store->getInt("money"), 6);
}

TEST_F(StoreRecoveryTest, AFullDiskAtTheFirstStartIsReportedAndLeavesNoFile) {
    {
        FaultyVfs vfs;
        vfs.faults.diskFullOnWrite = true;
        const std::string error = openError();
        EXPECT_NE(error.find(file().string()), std::string::npos) << error;
        EXPECT_NE(error.find("the disk holding \"" + folder_.path().string() + "\" is full"),
                  std::string::npos)
            << error;
    }
    EXPECT_EQ(filesInFolder(), std::set<std::string>{}) << "a draft was left behind";
    // With room again, the next start makes the store.
    EXPECT_EQ(openError(), "");
}

TEST_F(StoreRecoveryTest, AFileThatCannotBeOpenedHoldsNothingAfterwards) {
    makeStore(file());
    FaultyVfs vfs;
    vfs.faults.failOpen = true;
    const sqlite3_int64 before = sqlite3_memory_used();
    const std::string error = openError();
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
    EXPECT_EQ(sqlite3_memory_used(), before) << "a connection was left open";
}

}  // namespace
}  // namespace platform
