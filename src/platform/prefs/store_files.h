// The files of the store on disk before a connection is trusted with them: telling a
// plainly ready store from one that needs a look first, judging an interrupted change
// on a copy, and making a new store so that it appears whole or not at all.
#pragma once

#include <filesystem>
#include <string>

namespace platform::sqlite_prefs {

// Whether the file is plainly a store of ours that nothing is pending for: its header
// carries our mark and layout and says write-ahead logging, and there is neither a
// rollback journal nor a log with content beside it.
bool plainlyOurs(const std::filesystem::path& file);

// Whether a rollback journal lies beside the file (an interrupted change, perhaps).
bool hasRollbackJournal(const std::filesystem::path& file);

// Rolls an interrupted change back on a copy of the file and its journal, in a folder of
// its own, and checks what results: throws unless it is an empty database or a sound
// store of ours. The file and its journal are only read.
void checkRecoveredCopy(const std::string& name, const std::filesystem::path& file);

// Makes a new, empty store at `file`: set up completely under a draft name beside it,
// then moved to its name (never over a file that appeared meanwhile, which is then
// used instead). Drafts of starts that were stopped are removed first, and so is a log
// or journal left under the store's name without its store.
void createStore(const std::string& name, const std::filesystem::path& file);

}  // namespace platform::sqlite_prefs
