#pragma once
// The kinds of security store that the contract tests run against, each a
// real store of its own for the test: an SQLite file in a folder of the
// build, and (where the build reaches one) the tests' own PostgreSQL server.
// A backend also does what another program would do behind the suite's
// back: raw SQL, another schema version, the store lost and back.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "siblings/kvb40/StoreLocator.h"
#include "tests/support/OdbcSql.h"

namespace storetest {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Kind() const = 0;  // "file", "server"
  // The store of this test, which holds nothing yet, not even the schema.
  virtual const kvb40::StoreLocator& Locator() const = 0;
  // Runs SQL on the store as its administrator would, outside the suite.
  virtual void Raw(const std::string& sql) = 0;
  // The store stops answering (a file emptied, a server stopped), and
  // answers again as before.
  virtual bool CanBreak() const = 0;
  virtual void Break() = 0;
  virtual void Mend() = 0;
};

struct BackendKind {
  std::string name;
  std::function<std::unique_ptr<Backend>()> make;
};
// Every kind this build tests: the file, and the server where one is reached.
std::vector<BackendKind> BackendKinds();

std::unique_ptr<Backend> FileBackend();
#if TAVRIX_STORE_SERVER
std::unique_ptr<Backend> ServerBackend();
#endif

// Runs SQL through ODBC, as another program would (OdbcSql.h).
using tavrix::test::OdbcSql;

kvb40::StoreLocator Locator(const std::string& text);

}  // namespace storetest
