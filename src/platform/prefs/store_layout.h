// What makes a SQLite file a preferences store of ours: its header's mark and layout
// number, its one table, and a whole-file consistency check.
#pragma once

#include "platform/prefs/sqlite_connection.h"

namespace platform::sqlite_prefs {

enum class Layout { kEmpty, kOurs };

// Tells an empty database (ours to set up) from a store of ours; throws for anything else.
Layout checkLayout(const Database& db);

// Reads the whole file through SQLite's full consistency check (pages, key order,
// constraints) and checks that every key is text and every value of its type's kind;
// throws "is damaged" with the first finding.
void checkIntact(const Database& db);

// Creates the table in an empty database and marks its header, inside the caller's
// transaction.
void setUpEmpty(const Database& db);

// Whether a file's first 100 bytes (its header) carry our mark and layout number and say
// write-ahead logging.
bool headerIsOursInWal(const unsigned char (&header)[100]);

}  // namespace platform::sqlite_prefs
