// The bytes of a new, empty store: the file SQLite makes of the store's layout
// (store_layout.h: setUpEmpty, then write-ahead logging switched on), kept in the source
// by tools/make_empty_store. A new store is these bytes written into its draft, so a
// first start runs none of SQLite's statement machinery (in a browser each part of it
// is compiled the first time it runs). The test of this file compares them with what
// SQLite makes.
#pragma once

#include <string>

namespace platform::sqlite_prefs {

// The whole file, page size 4096: the header, the list of tables with ours, our empty table.
std::string emptyStoreImage();

}  // namespace platform::sqlite_prefs
