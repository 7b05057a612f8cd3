// The preferences stores: one table of behaviour run against the in-memory store and the SQLite
// store (also after reopening it), then the SQLite store's durability under a killed writer and
// its refusal of damaged, locked and foreign files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "platform/prefs/prefs_store.h"
#include "prefs_test_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace testing_files;

// Every byte but NUL, which a key or a string never holds.
std::string everyByteButNul() {
    std::string bytes;
    // The counter is an int because a char would wrap before reaching 256. The result holds 255
    // bytes, 1 to 255, so it is not valid UTF-8, and a store that checks or converts text would
    // fail on it.
    for (int b = 1; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    return bytes;
}

// One change to a store, kept as data so that the same list can be run against every kind of
// store. The kind decides which field counts: number for kSetInt, text for kSetString, neither for
// kDelete.
struct Step {
    enum Kind { kSetInt, kSetString, kDelete } kind;
    std::string key;
    int32_t number = 0;
    std::string text;
};
Step setInt(std::string key, int32_t n) {
    return {Step::kSetInt, std::move(key), n, ""};
}
Step setString(std::string key, std::string s) {
    return {Step::kSetString, std::move(key), 0, std::move(s)};
}
Step erase(std::string key) {
    return {Step::kDelete, std::move(key), 0, ""};
}

// What a key must read afterwards; no value means absent. Every key present at the end is
// listed, so the list is also what all() must return.
struct Expect {
    std::string key;
    // An absent key and a stored zero both read 0 through getInt, so the table keeps them apart
    // here: {"zero", 0} expects hasKey to be true, {"money", {}} expects it to be false.
    std::optional<PrefValue> value;
};

struct BehaviourCase {
    std::string name;
    std::vector<Step> steps;
    std::vector<Expect> expected;
};

// Pasted into a statement's text, this key would close the quoted string and drop the table. It
// reads back unchanged only if keys are handed over as data.
const std::string kHostileKey = "'; DROP TABLE prefs; --";
// 1 << 20 is 1,048,576 characters, far more than one database page can hold, so the value has to
// be spread over many pages and joined again on reading.
const std::string kLongString(1 << 20, 'x');

const std::vector<BehaviourCase>& behaviourCases() {
    // Built once, at the first call from a running test. By then the constants above, which the
    // table copies, are initialised.
    static const std::vector<BehaviourCase> cases = {
        {"absent keys read 0 and empty", {}, {{"money", {}}, {"", {}}}},
        {"integers of every size",
         {setInt("min", INT32_MIN), setInt("max", INT32_MAX), setInt("minus", -1),
          setInt("zero", 0)},
         {{"min", INT32_MIN}, {"max", INT32_MAX}, {"minus", -1}, {"zero", 0}}},
        {"strings of any content",
         {setString("quotes", "it's \"quoted\"; -- 'x'"), setString("empty", ""),
          setString("lines", "one\ntwo\r\n\ttab"), setString("utf8", "Zoë 🎲 Ünïcødé"),
          setString("bytes", everyByteButNul()), setString("long", kLongString)},
         {{"quotes", std::string("it's \"quoted\"; -- 'x'")},
          {"empty", std::string()},
          {"lines", std::string("one\ntwo\r\n\ttab")},
          {"utf8", std::string("Zoë 🎲 Ünïcødé")},
          {"bytes", everyByteButNul()},
          {"long", kLongString}}},
        {"a set overwrites, also with the other type",
         {setInt("a", 1), setInt("a", 2), setInt("b", 7), setString("b", "seven"),
          setString("c", "three"), setInt("c", 3)},
         {{"a", 2}, {"b", std::string("seven")}, {"c", 3}}},
        {"keys are case-sensitive and exact",
         {setInt("Gems", 1), setInt("gems", 2), setString("money ", "trailing blank")},
         {{"Gems", 1},
          {"gems", 2},
          {"GEMS", {}},
          {"money ", std::string("trailing blank")},
          {"money", {}},
          {"Gem", {}}}},
        {"hostile keys and values are plain data",
         {setInt("money", 5), setString(kHostileKey, "x'); DELETE FROM prefs; --"),
          setInt("\" OR 1=1 --", 3), setInt("%", 4), setInt("_", 6), setString("", "no name"),
          setString("long key " + std::string(5000, 'k'), "v")},
         {{"money", 5},
          {kHostileKey, std::string("x'); DELETE FROM prefs; --")},
          {"\" OR 1=1 --", 3},
          {"%", 4},
          {"_", 6},
          {"", std::string("no name")},
          {"long key " + std::string(5000, 'k'), std::string("v")},
          {"m%", {}}}},
        {"delete removes one key, and an absent one quietly",
         {setInt("a", 1), setString("b", "two"), erase("a"), erase("never stored")},
         {{"a", {}}, {"b", std::string("two")}}},
    };
    return cases;
}

void apply(PrefsStore& store, const Step& step) {
    switch (step.kind) {
        case Step::kSetInt:
            store.setInt(step.key, step.number);
            break;
        case Step::kSetString:
            store.setString(step.key, step.text);
            break;
        case Step::kDelete:
            store.deleteKey(step.key);
            break;
    }
}

// Checks a store from four sides: hasKey, both getters and all(). Each key is read with both
// getters, so a value of the other type must read as the default: after setInt("b", 7) and
// setString("b", "seven"), getInt("b") must be 0 and getString("b") "seven".
void expectHolds(const PrefsStore& store, const std::vector<Expect>& expected) {
    std::map<std::string, PrefValue> present;
    for (const Expect& e : expected) {
        // The key is cut to 40 characters because one case uses a key of more than 5000.
        SCOPED_TRACE("key \"" + e.key.substr(0, 40) + "\"");
        const int32_t* number = e.value ? std::get_if<int32_t>(&*e.value) : nullptr;
        const std::string* text = e.value ? std::get_if<std::string>(&*e.value) : nullptr;
        EXPECT_EQ(store.hasKey(e.key), e.value.has_value());
        EXPECT_EQ(store.getInt(e.key), number ? *number : 0);
        // Compared inside EXPECT_TRUE so that a failure does not print a megabyte of text or raw
        // bytes into the test log.
        EXPECT_TRUE(store.getString(e.key) == (text ? *text : "")) << "getString differs";
        // Absent keys stay out of the map, so a deleted key that all() still returns makes the
        // comparison below fail.
        if (e.value) present.emplace(e.key, *e.value);
    }
    EXPECT_TRUE(store.all() == present) << "all() differs";
}

// How a store of one kind is made for a case, and how it is read back.
struct StoreKind {
    std::string name;
    std::function<std::unique_ptr<PrefsStore>(const fs::path& file)> open;
    // When true, the store is closed and opened again before the checks, so what is read must have
    // come from the file. It has to stay false for the in-memory store, where a new object starts
    // empty.
    bool reopenBeforeReading;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the same namespace as StoreKind. Without it the struct is printed as raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* out) {
    *out << kind.name;
}

class PrefsBehaviourTest : public testing::TestWithParam<StoreKind> {};

TEST_P(PrefsBehaviourTest, FollowsTheBehaviourTable) {
    for (const BehaviourCase& c : behaviourCases()) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps keys from carrying over. It is declared before the
        // store, so the store is destroyed first and its file is closed when the folder is
        // removed.
        TempFolder folder;
        const fs::path file = folder.path() / "prefs.sqlite3";
        std::unique_ptr<PrefsStore> store = GetParam().open(file);
        for (const Step& step : c.steps) apply(*store, step);
        if (GetParam().reopenBeforeReading) {
            // The old store must go first. Assigning directly would open the second store while
            // the first still had the file open, and the test would no longer show that a closed
            // store can be read back.
            store.reset();
            store = GetParam().open(file);
        }
        expectHolds(*store, c.expected);
    }
}

// The last argument turns the kind's name into part of the test's name, so names must be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Stores, PrefsBehaviourTest,
    testing::Values(
        StoreKind{"Memory", [](const fs::path&) { return std::make_unique<MemoryPrefsStore>(); },
                  false},
        StoreKind{"Sqlite", [](const fs::path& f) { return openSqlitePrefsStore(f.string()); },
                  false},
        StoreKind{"SqliteReopened",
                  [](const fs::path& f) { return openSqlitePrefsStore(f.string()); }, true}),
    [](const testing::TestParamInfo<StoreKind>& info) { return info.param.name; });

TEST_P(PrefsBehaviourTest, ATransactionStoresAllOfItsWritesOrNone) {
    TempFolder folder;
    const fs::path file = folder.path() / "prefs.sqlite3";
    std::unique_ptr<PrefsStore> store = GetParam().open(file);
    store->setInt("money", 25);
    // Reads inside see the writes before them; an error undoes them all, also those of a
    // transaction inside it, and is passed on.
    EXPECT_THROW(store->transaction([&] {
        store->setInt("level", 1);
        store->transaction([&] { store->setString("PlayerBaseInfo", "done"); });
        EXPECT_EQ(store->getInt("level"), 1);
        store->deleteKey("money");
        throw PrefsError("stopped");
    }),
                 PrefsError);
    store->transaction([&] {
        if (!store->hasKey("money")) store->setInt("money", 5);
        if (!store->hasKey("wins")) store->setInt("wins", 0);
        store->transaction([&] { store->setInt("PlayerBaseInfo", 1); });
    });
    if (GetParam().reopenBeforeReading) {
        store.reset();
        store = GetParam().open(file);
    }
    expectHolds(*store, {{"money", 25}, {"wins", 0}, {"PlayerBaseInfo", 1}, {"level", {}}});
}

// A real store holding enough values to span many pages, closed again.
void makeFullStore(const fs::path& file) {
    // 300 values of 500 bytes are 150,000 bytes, at least 37 pages of 4096, so tests can damage
    // the fourth page or cut the file in half and be sure to hit stored data. The store is
    // destroyed on return, which leaves the values in the main file and not in a log beside it.
    auto store = openSqlitePrefsStore(file.string());
    for (int i = 0; i < 300; ++i)
        store->setString("key" + std::to_string(i), std::string(500, 'f'));
    // The value that later tests change through another connection or read back to see that
    // nothing was lost.
    store->setInt("money", 5);
}

class SqlitePrefsStoreTest : public testing::Test {
  protected:
    fs::path file() const { return folder_.path() / "prefs.sqlite3"; }

    // Opening must fail with a message naming the file and the problem.
    void expectOpenFails(const std::string& problem) {
        try {
            // The returned store is not kept, so an unexpected success closes it again at once. An
            // exception of another type is not caught below and fails the test.
            openSqlitePrefsStore(file().string());
            ADD_FAILURE() << "the store opened";
        } catch (const PrefsError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(file().string()), std::string::npos) << message;
            EXPECT_NE(message.find(problem), std::string::npos) << message;
        }
    }

    // ... and leave the file exactly as it was.
    void expectRefused(const std::string& problem) {
        // Covers the main file alone. Tests that leave a log beside it compare the log themselves.
        const std::string before = readBytes(file());
        expectOpenFails(problem);
        EXPECT_TRUE(readBytes(file()) == before) << "the file was changed";
    }

    // GoogleTest makes a new fixture object for each test, so every test starts with an empty
    // folder of its own.
    TempFolder folder_;
};

TEST_F(SqlitePrefsStoreTest, CreatesItsFolderAndTakesOverAnEmptyFile) {
    const fs::path nested = folder_.path() / "a" / "b" / "prefs.sqlite3";
    // The store is a temporary that is destroyed at the end of the statement, so the next line
    // reads from a file that was closed in between.
    openSqlitePrefsStore(nested.string())->setInt("level", 1);
    EXPECT_EQ(openSqlitePrefsStore(nested.string())->getInt("level"), 1);

    // A file left empty (a first run stopped before the table was made) holds nothing to keep.
    writeBytes(file(), "");
    openSqlitePrefsStore(file().string())->setString("PlayerUserName", "Ann");
    EXPECT_EQ(openSqlitePrefsStore(file().string())->getString("PlayerUserName"), "Ann");
}

// Reads one whole int32_t from the pipe. A read may return fewer bytes than asked, say 2 of 4, so
// it goes on until all have come. False means the pipe ended or failed; value may then be partly
// overwritten, so callers use it only after true.
bool readReport(int fd, int32_t& value) {
    char* into = reinterpret_cast<char*>(&value);
    size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = read(fd, into + got, sizeof value - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Used by the writing child and by the checking parent, so the parent can work out the expected
// text from the step number alone.
std::string childText(int32_t i) {
    return "value " + std::to_string(i) + " 'quoted'";
}

// The child reports a step through the pipe only after its sets have returned, and the parent
// kills it while it is still writing. Each step the parent has read about must then be found in
// the reopened file.
TEST_F(SqlitePrefsStoreTest, WriterKilledMidStreamLosesNothingItReported) {
    constexpr int32_t kKillAfter = 300;
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The writer: each step's three sets have returned before the step is reported.
        close(reports[0]);
        try {
            auto store = openSqlitePrefsStore(file().string());
            for (int32_t i = 0; i < 1'000'000; ++i) {
                store->setInt("n" + std::to_string(i), i);
                store->setString("s" + std::to_string(i), childText(i));
                store->setInt("counter", i);
                // The report must come after the three sets; sent earlier, it would promise values
                // that may not be stored yet. The child leaves with _exit on every path, so it
                // never runs the parent's cleanup, such as removing the shared test folder.
                if (write(reports[1], &i, sizeof i) != sizeof i) _exit(3);
            }
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }
    // The parent has to give up its own writing end, or the pipe would never report its end after
    // the child's death and the second reading loop would hang.
    close(reports[1]);
    // Minus one stands for no report at all, since 0 is a real step.
    int32_t last = -1;
    int32_t report = 0;
    while (last < kKillAfter && readReport(reports[0], report)) last = report;
    kill(child, SIGKILL);
    // Steps reported before the kill landed count as finished too.
    while (readReport(reports[0], report)) last = report;
    close(reports[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that ended by itself, for example with exit code 2 after an exception, fails here,
    // so the checks below run only on a file whose writer was really killed.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    ASSERT_GE(last, kKillAfter);

    auto store = openSqlitePrefsStore(file().string());
    for (int32_t i = 0; i <= last; ++i) {
        ASSERT_EQ(store->getInt("n" + std::to_string(i)), i) << "step " << i;
        ASSERT_EQ(store->getString("s" + std::to_string(i)), childText(i)) << "step " << i;
    }
    // The child may have finished one more step without getting to report it: with last at 412,
    // counter may read 413. An exact comparison would fail now and then.
    EXPECT_GE(store->getInt("counter"), last);
}

TEST_F(SqlitePrefsStoreTest, DamagedFileIsReportedByNameAndLeftUntouched) {
    struct Damage {
        std::string name;
        std::function<void(const fs::path& file)> make;
        std::string problem;
    };
    const std::vector<Damage> damages = {
        {"random bytes",
         [](const fs::path& file) {
             std::mt19937 random(7);
             std::string bytes(8192, '\0');
             for (char& b : bytes) b = static_cast<char>(random());
             writeBytes(file, bytes);
         },
         "is not a SQLite database"},
        {"a text file", [](const fs::path& file) { writeBytes(file, "my notes\n"); },
         "is not a SQLite database"},
        {"a truncated store",
         [](const fs::path& file) {
             makeFullStore(file);
             fs::resize_file(file, fs::file_size(file) / 2);
         },
         "is damaged"},
        {"a store with a page overwritten",
         [](const fs::path& file) {
             makeFullStore(file);
             std::string bytes = readBytes(file);
             for (size_t i = 3 * 4096; i < 4 * 4096 && i < bytes.size(); ++i) bytes[i] = '\x5a';
             writeBytes(file, bytes);
         },
         "is damaged"},
        // Rows that another program wrote past our table's checks: a key stored as a blob
        // is listed but never found (a lookup compares text), and a write would add it
        // twice; a value of the wrong kind reads as nothing.
        {"a store whose last key is a blob",
         [](const fs::path& file) {
             makeFullStore(file);
             OtherConnection(file).exec("INSERT INTO prefs VALUES (CAST('zz' AS BLOB), 'int', 7)");
         },
         "is damaged (the key \"zz\" is stored as blob, not as text)"},
        {"a store with a value of the wrong kind",
         [](const fs::path& file) {
             makeFullStore(file);
             OtherConnection(file).exec(
                 "PRAGMA ignore_check_constraints = ON; "
                 "UPDATE prefs SET value = CAST('5' AS BLOB) WHERE key = 'money'");
         },
         "is damaged"},
        {"a store whose keys are out of order",
         [](const fs::path& file) {
             // Renaming one key in place puts its row out of key order: a reader that
             // trusted the order would miss the key, and a write would add it twice.
             {
                 auto store = openSqlitePrefsStore(file.string());
                 for (const char* key : {"alpha", "bravo", "charlie"}) store->setInt(key, 1);
             }
             std::string bytes = readBytes(file);
             const size_t at = bytes.find("bravo");
             ASSERT_NE(at, std::string::npos);
             ASSERT_EQ(bytes.find("bravo", at + 1), std::string::npos);
             bytes.replace(at, 5, "zebra");
             writeBytes(file, bytes);
         },
         "is damaged"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        fs::remove(file());
        damage.make(file());
        expectRefused(damage.problem);
    }
}

TEST_F(SqlitePrefsStoreTest, ADamagedStoreWithChangesStillInItsLogIsLeftUntouched) {
    // As a killed game leaves it: a change committed to the log but not yet copied into
    // the file. A page that the change does not touch is then damaged.
    makeFullStore(file());
    const fs::path wal = file().string() + "-wal";
    std::string bytes, log;
    {
        OtherConnection other(file());
        // Automatic copying from the log into the file is switched off, so the update stays in the
        // log.
        other.exec("PRAGMA wal_autocheckpoint = 0; UPDATE prefs SET value = 6 WHERE key = 'money'");
        // Both files are read while the connection is open. Closing the last connection copies the
        // log into the file and removes it, which would lose the state wanted here.
        bytes = readBytes(file());
        log = readBytes(wal);
    }
    ASSERT_FALSE(log.empty());
    for (size_t i = 3 * 4096; i < 4 * 4096 && i < bytes.size(); ++i) bytes[i] = '\x5a';
    writeBytes(file(), bytes);
    writeBytes(wal, log);
    // SQLite rebuilds this index from the log when it is missing, so the killed program's state
    // can be staged without it.
    fs::remove(file().string() + "-shm");

    expectRefused("is damaged");
    EXPECT_TRUE(readBytes(wal) == log) << "the log was changed";
}

TEST_F(SqlitePrefsStoreTest, ForeignOrUnknownDatabaseIsRefusedAndLeftUntouched) {
    struct Foreign {
        std::string name;
        // True runs the SQL on a full store that already carries our mark and table, false on a
        // new file. The difference decides the message: a prefs table without the mark belongs to
        // another program, while the mark without the table means damage.
        bool startFromOurStore;
        std::string sql;
        std::string problem;
    };
    const std::vector<Foreign> foreign = {
        {"another program's tables", false,
         "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT); "
         "INSERT INTO users (name) VALUES ('Ann')",
         "of another program"},
        {"a table like ours, unmarked", false,
         "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value)", "of another program"},
        {"another program's mark", false, "PRAGMA application_id = 42", "of another program"},
        {"our mark without our table", true, "DROP TABLE prefs", "is damaged"},
        {"a later layout of ours", true, "PRAGMA user_version = 2", "layout"},
    };
    for (const Foreign& f : foreign) {
        SCOPED_TRACE(f.name);
        fs::remove(file());
        if (f.startFromOurStore) makeFullStore(file());
        // The temporary connection closes at the end of the statement, so the change is in the
        // file before expectRefused takes its copy.
        OtherConnection(file()).exec(f.sql);
        expectRefused(f.problem);
    }
}

TEST_F(SqlitePrefsStoreTest, OurTableChangedInAnyWayIsRefusedAlsoWhileTheChangeIsInItsLog) {
    // A connection that may not write reads a table's checks without resolving them, so a
    // changed check passes a read-only look; only the exact table of ours is accepted.
    const std::string changeCheck =
        "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = replace(sql, "
        "'typeof(value) = ''text''', ";
    const std::vector<std::pair<std::string, std::string>> changes = {
        {"a check that names no column", changeCheck + "'typeof(valeu) = ''text''')"},
        {"a check made void", changeCheck + "'1')"},
        {"a trigger on our table",
         "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END"},
        {"an index beside our table", "CREATE INDEX by_type ON prefs (type)"},
    };
    const fs::path wal = file().string() + "-wal";
    for (const auto& [name, sql] : changes) {
        for (const bool inLog : {false, true}) {
            SCOPED_TRACE(name + (inLog ? ", in the log" : ", in the file"));
            // All three files go, or the log of the previous round would lie beside the newly made
            // store.
            for (const char* ending : {"", "-wal", "-shm"}) fs::remove(file().string() + ending);
            makeFullStore(file());
            std::string bytes, log;
            {
                OtherConnection other(file());
                other.exec("PRAGMA wal_autocheckpoint = 0; " + sql);
                // Taken before the connection closes, so these bytes lack the change and the log
                // holds it. Without inLog the copies stay unused, and closing the connection
                // brings the change into the file.
                bytes = readBytes(file());
                log = readBytes(wal);
            }
            if (inLog) {
                // As a killed program leaves it: the change not yet copied into the file.
                ASSERT_FALSE(log.empty());
                // Closing the connection has by now merged the change into the file, so the
                // earlier bytes are put back and the log is laid beside them again.
                writeBytes(file(), bytes);
                writeBytes(wal, log);
                fs::remove(file().string() + "-shm");
            }
            expectRefused("is damaged");
            if (inLog) {
                EXPECT_TRUE(readBytes(wal) == log) << "the log was changed";
            }
        }
    }
}

TEST_F(SqlitePrefsStoreTest, LockedFileGivesClearErrorInsteadOfHanging) {
    const std::vector<std::pair<std::string, std::string>> lockers = {
        {"exclusive lock",
         "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
         "SELECT count(*) FROM prefs"},
        {"write transaction", "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('other', 'int', 1)"},
    };
    makeFullStore(file());
    for (const auto& [name, sql] : lockers) {
        SCOPED_TRACE(name);
        // Read before the lock is taken: closing any other descriptor of the file in this
        // process would drop the other connection's POSIX locks.
        const std::string before = readBytes(file());
        {
            OtherConnection other(file());
            other.exec(sql);
            const auto start = std::chrono::steady_clock::now();
            // Not expectRefused, because that reads the file itself and would drop the other
            // connection's locks in the middle of the check.
            expectOpenFails("is locked by another program");
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        }
        EXPECT_TRUE(readBytes(file()) == before) << "the file was changed";
        // Once the other program lets go, the store opens with everything it held.
        auto store = openSqlitePrefsStore(file().string());
        EXPECT_EQ(store->getInt("money"), 5);
        // The row was inserted in a transaction that was never committed, and closing the
        // connection rolled it back.
        EXPECT_FALSE(store->hasKey("other"));
    }
}

TEST_F(SqlitePrefsStoreTest, ALongEveningOfSavesKeepsItsLogSmall) {
    // A match saves itself after every turn: about a hundred saves a match, a few dozen
    // matches an evening. The log is copied into the file as it goes, and never grows
    // past a bound.
    constexpr uintmax_t kBound = 512 * 1024;
    auto store = openSqlitePrefsStore(file().string());
    const fs::path wal = file().string() + "-wal";
    uintmax_t largest = 0;
    for (int save = 0; save < 3000; ++save) {
        store->setString("SavedMatch",
                         "version=1;turn=" + std::to_string(save) + ";" + std::string(250, 's'));
        if (save % 10 == 0) largest = std::max(largest, fs::file_size(wal));
    }
    EXPECT_LE(largest, kBound);
    EXPECT_GT(largest, 0u);
    store.reset();
    EXPECT_EQ(openSqlitePrefsStore(file().string())->getString("SavedMatch").substr(0, 20),
              "version=1;turn=2999;");
}

TEST_F(SqlitePrefsStoreTest, WriteThatCannotBeMadeThrowsAndChangesNothing) {
    auto store = openSqlitePrefsStore(file().string());
    store->setInt("money", 5);
    {
        OtherConnection other(file());
        // The store is already open when the other connection takes the write lock, so here the
        // set has to fail, not the opening.
        other.exec("BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('other', 'int', 1)");
        try {
            store->setInt("money", 6);
            ADD_FAILURE() << "the write reported success";
        } catch (const PrefsError& e) {
            EXPECT_NE(std::string(e.what()).find(file().string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("locked"), std::string::npos) << e.what();
        }
        other.exec("ROLLBACK");
    }
    EXPECT_EQ(store->getInt("money"), 5);
    // The same store object must go on working after a failed write, once the lock is gone.
    store->setInt("money", 7);
    // Read through a second store while the first is still open, so the value must have been
    // committed and not merely held by the first one.
    EXPECT_EQ(openSqlitePrefsStore(file().string())->getInt("money"), 7);
}

}  // namespace
}  // namespace platform
