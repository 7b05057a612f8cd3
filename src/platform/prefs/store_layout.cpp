#include "platform/prefs/store_layout.h"

#include <algorithm>
#include <iterator>
#include <string>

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

// A key or value as the message quotes it: printable ASCII as it is, any other byte as \xNN,
// and no more than 60 bytes of it.
std::string quoted(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (size_t i = 0; i < bytes.size() && i < 60; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x20 && b < 0x7f && b != '"' && b != '\\') {
            out += static_cast<char>(b);
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xf];
        }
    }
    return out + (bytes.size() > 60 ? "...\"" : "\"");
}

// Every row's key is text and its value of the kind its type names. The table's checks
// cover the value, not the key, and the integrity check resolves them only for a
// connection that may write: a key stored as a blob (or a number) passes them, and is
// then listed but never found, since a lookup compares text.
void checkStoredTypes(const Database& db) {
    const std::string doing = "checking its values";
    Statement row(
        db,
        "SELECT CAST(key AS BLOB), typeof(key), CAST(type AS BLOB), typeof(value) FROM prefs "
        "WHERE typeof(key) <> 'text' OR NOT ("
        "(type = 'int' AND typeof(value) = 'integer' "
        "AND value BETWEEN -2147483648 AND 2147483647) "
        "OR (type = 'string' AND typeof(value) = 'text')) LIMIT 1",
        doing);
    if (!row.step(doing)) return;
    const std::string key = row.columnText(0);
    const std::string keyType = row.columnText(1);
    const std::string problem =
        keyType != "text" ? "the key " + quoted(key) + " is stored as " + keyType + ", not as text"
                          : "the value of " + quoted(key) + " is stored as " + row.columnText(3) +
                                ", which its type " + quoted(row.columnText(2)) + " does not hold";
    throw PrefsError(fileLabel(db.name()) + " is damaged (" + problem + ")");
}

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
    if (queryInt(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'", "checking it"))
        checkStoredTypes(db);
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
