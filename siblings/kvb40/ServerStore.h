#pragma once
// The security store on a database server that every workstation shares,
// reached through ODBC (OdbcLink.h) by the locator's connection string; the
// server this project is tried with is PostgreSQL 15, with its ODBC driver.
// The rules of what is stored are the store's (SecurityStore.h); this is the
// server.
//
// The server holds the four tables of every store (SecuritySchema.h) and the
// schema's version in a table of its own, schema_version, of one row. Only
// Making::Yes makes them, in one transaction, in a database that holds none
// of them; otherwise a database without them is refused with an error that
// says which command makes them, and one of another version, or whose tables
// are not ours (other columns), is refused and left as it is. Who may change
// the rights is the server's to say: a role that may only read them answers
// every question and has every write refused, and ReadOnlyReason() says so.
//
// Every error names the server as Name() does, without its password, and
// the driver's words are shown without any password either. The connection
// is made within kConnectTime and every statement runs within
// kStatementTime, else it fails and its connection is dropped; each caller
// has a connection of its own, and a connection that the server ended (the
// server was restarted) is replaced once for the question that found it so.
// A write runs in one transaction, tried again when the server chose it as
// the one to give way to another (a deadlock, a serialization failure);
// for the same row the later write wins. Any thread.

#include <chrono>
#include <memory>
#include <string>

#include "siblings/kvb40/Export.h"
#include "siblings/kvb40/SecurityStore.h"

namespace kvb40 {

inline constexpr std::chrono::seconds kConnectTime(5);
inline constexpr std::chrono::seconds kStatementTime(5);

// The server that `locator` names (a server's locator).
KVB40_API std::shared_ptr<SecurityStore> OpenServerStore(const StoreLocator& locator, Making making,
                                                         std::string& error);

}  // namespace kvb40
