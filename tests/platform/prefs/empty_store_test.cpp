// The bytes a new store is made of, against what SQLite itself makes of the store's
// layout with the statements the store would otherwise run.
#include "platform/prefs/empty_store.h"

#include <gtest/gtest.h>

#include "platform/prefs/store_layout.h"
#include "prefs_test_files.h"

namespace platform::sqlite_prefs {
namespace {

using namespace testing_files;

// The file SQLite makes: the layout set up in an empty file, then write-ahead logging.
std::string madeBySqlite(const fs::path& file) {
    writeBytes(file, "");
    {
        Database db("test", file, SQLITE_OPEN_READWRITE);
        db.exec("BEGIN IMMEDIATE", "creating it");
        setUpEmpty(db);
        db.exec("COMMIT", "creating it");
        Statement mode(db, "PRAGMA journal_mode = WAL", "creating it");
        EXPECT_TRUE(mode.step("creating it"));
        EXPECT_EQ(mode.columnText(0), "wal");
    }
    return readBytes(file);
}

TEST(EmptyStoreImage, IsWhatSqliteMakesOfTheLayout) {
    TempFolder folder;
    std::string expected = madeBySqlite(folder.path() / "made.sqlite3");
    std::string image = emptyStoreImage();
    ASSERT_EQ(image.size(), expected.size());
    // Bytes 92-99 of the header name the SQLite version that wrote the file last; another
    // version of the library writes its own there, and reads either.
    for (std::string* file : {&expected, &image}) file->replace(92, 8, 8, '\0');
    EXPECT_TRUE(image == expected)
        << "the store's layout changed: run tools/make_empty_store/make_empty_store.py";
}

}  // namespace
}  // namespace platform::sqlite_prefs
