#include "platform/prefs/store_layout.h"

#include <algorithm>
#include <iterator>

namespace platform::sqlite_prefs {
namespace {

// "Ludo" in ASCII, in the database header: marks the file as this game's preferences store.
constexpr int64_t kApplicationId = 0x4C75646F;
// The layout of the table below, in the header's user version.
constexpr int64_t kLayoutVersion = 1;

// The table checks its own rows, so a value of the wrong kind cannot be stored by mistake.
// SQLite keeps this text as it is in the file's list of tables.
constexpr const char* kCreateTable = R"sql(CREATE TABLE prefs (
    key TEXT PRIMARY KEY NOT NULL,
    type TEXT NOT NULL,
    value NOT NULL,
    CHECK ((type = 'int' AND typeof(value) = 'integer'
            AND value BETWEEN -2147483648 AND 2147483647)
        OR (type = 'string' AND typeof(value) = 'text'))
) WITHOUT ROWID)sql";

}  // namespace

Layout checkLayout(const Database& db) {
    const int64_t applicationId = queryInt(db, "PRAGMA application_id", "reading its header");
    const int64_t version = queryInt(db, "PRAGMA user_version", "reading its header");
    const int64_t objects =
        queryInt(db, "SELECT count(*) FROM sqlite_schema", "reading its list of tables");
    if (applicationId == 0 && version == 0 && objects == 0) return Layout::kEmpty;
    if (applicationId != kApplicationId) {
        throw PrefsError(fileLabel(db.name()) +
                         " is a SQLite database of another program, not a preferences store");
    }
    if (version != kLayoutVersion) {
        throw PrefsError(fileLabel(db.name()) + " has a layout this version does not know (" +
                         std::to_string(version) + ")");
    }
    // Exactly our table and nothing beside it (no index, no trigger that a write would
    // run). The text is compared, since a connection that may not write does not resolve
    // a table's checks: a changed one would pass a read-only look.
    Statement other(db,
                    "SELECT count(*) FROM sqlite_schema "
                    "WHERE NOT (type = 'table' AND name = 'prefs' AND sql = ?1)",
                    "reading its list of tables");
    other.bind(1, std::string(kCreateTable));
    if (!other.step("reading its list of tables")) db.fail("reading its list of tables");
    if (objects != 1 || other.columnInt(0) != 0) {
        throw PrefsError(fileLabel(db.name()) +
                         " is damaged (its table of preferences is missing or changed)");
    }
    return Layout::kOurs;
}

void checkIntact(const Database& db) {
    // The full check, not the quick one: only it finds rows out of key order, which would
    // make a key unfindable and a later write store it twice. The store is small.
    Statement check(db, "PRAGMA integrity_check(1)", "checking it");
    if (!check.step("checking it")) db.fail("checking it");
    const std::string verdict = check.columnText(0);
    if (verdict != "ok") throw PrefsError(fileLabel(db.name()) + " is damaged (" + verdict + ")");
}

void setUpEmpty(const Database& db) {
    db.exec(kCreateTable, "creating its table");
    const std::string mark = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(kLayoutVersion);
    db.exec(mark.c_str(), "marking it");
}

bool headerIsOursInWal(const unsigned char (&header)[100]) {
    auto bigEndian = [&](size_t at) {
        return (int64_t{header[at]} << 24) | (int64_t{header[at + 1]} << 16) |
               (int64_t{header[at + 2]} << 8) | int64_t{header[at + 3]};
    };
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero
    return std::equal(std::begin(kMagic), std::end(kMagic), std::begin(header)) &&
           header[18] == 2 && header[19] == 2 &&  // write-ahead logging
           bigEndian(60) == kLayoutVersion && bigEndian(68) == kApplicationId;
}

}  // namespace platform::sqlite_prefs
