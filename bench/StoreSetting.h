#pragma once
// The security stores of the benchmarks that open a tree with its rights in
// a store: an SQLite file, and the database of a PostgreSQL server of the
// benchmarks' own on 127.0.0.1, reached through ODBC as a workstation
// reaches one (the tests' server, tests/support/PostgresServer.h). Both hold
// the same rights of a small company, written through the store's own API.
//
// The server starts at the first TheStores() and stops at EndStores(); a
// program that ends otherwise (a crash, a kill) has it stopped by the kernel
// as the main thread ends. The file is in the server's folder in the build's
// tmp/, which goes with the server, or at the next server's start after such
// an end.
//
// On the benchmarks' main thread only.

#include <string>

#include "siblings/kvb40/StoreLocator.h"

namespace bench {

// Points ODBC at the build's own configuration (the server's driver, no
// DSN of the machine's or the user's), unless the environment already names
// one. Before any other thread starts, since it changes the environment.
void UseTheBuildsOdbc();

struct RightsStores {
  kvb40::StoreLocator file;
  kvb40::StoreLocator server;
  // The server's log, where it writes every statement it is given.
  std::string server_log;
};

// Both stores, made at the first call; nullptr with `error` when they could
// not be (and then at every later call, without trying again).
const RightsStores* TheStores(std::string& error);
// The server stopped and both stores removed.
void EndStores();

// The user of the trees in the stores: ANA of group ADM, granted every
// procedure of TAVRIX.
inline constexpr const char* kStoreUser = "ANA";
inline constexpr const char* kStoreApplication = "TAVRIX";

}  // namespace bench
