#pragma once
// The security store in one SQLite file (its schema: FileSchemaSql()), on
// Linux and on Windows alike. The rules of what is stored are the store's
// (SecurityStore.h); this is the file.
//
// Only Making::Yes makes a file; otherwise a missing file, one that is not an
// SQLite database, one of another schema version (PRAGMA user_version), one
// whose schema is not exactly FileSchemaSql()'s (the same tables, columns,
// keys and checks, and no trigger, view, index or table of the file's own)
// and a corrupt one are refused, each with an error naming the file, and the
// file is never changed. The file's own code never runs: a write checks the
// version and the schema again under its lock, writing nothing to a file
// changed meanwhile, and a trigger or a view planted meanwhile fails the
// statement that would run it. A file that the process may not write is
// opened read-only: it answers every question and refuses every write, and so
// does one whose folder it may not write, where a write makes SQLite's
// journal; ReadOnlyReason() says which. Errors say what is wrong in words a
// person can act on (a file moved away, a folder that may not be written, a
// journal that a stopped write left and only a user who may write the file
// can roll back, a lock another program kept), never only SQLite's own.
//
// Each caller gets a connection of its own (LinkPool.h), every one of the
// same file: one opened later that finds another file at the path (the first
// one moved or replaced) answers nothing. Each connection prepares each of
// its statements once and runs them with their values bound. A write runs in
// one transaction (BEGIN IMMEDIATE) that waits for another process's lock and
// is tried again while the file stays busy, so that two processes writing at
// once both land; for the same row the later write wins. Nothing is written
// but the file and SQLite's rollback journal beside it.

#include <memory>
#include <string>

#include "siblings/kvb40/Export.h"
#include "siblings/kvb40/SecurityStore.h"

namespace kvb40 {

// The file that `locator` names (a file's locator).
KVB40_API std::shared_ptr<SecurityStore> OpenFileStore(const StoreLocator& locator, Making making, std::string& error);
// The schema the file holds, as the SQL that makes it.
KVB40_API std::string FileSchemaSql();

}  // namespace kvb40
