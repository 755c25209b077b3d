/*
 * Builds the stores that the contract tests run on and lets a test act on them from outside.
 * BackendKinds pairs a name with a factory; the fixture calls the factory in each test's SetUp, so
 * listing the kinds creates no folder and starts no server. A backend owns its storage and a
 * locator parsed from that storage's path or connection string.
 */
#include "StoreBackends.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/OdbcSql.h"
#include "tests/support/TestFolder.h"
#if TAVRIX_STORE_SERVER
#include "tests/support/PostgresServer.h"
#endif

namespace storetest {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

class File final : public Backend {
 public:
  // folder_ is declared before locator_, so its path exists when the locator is built from it. The
  // qualified name is needed because the member Locator() hides the free function.
  File() : folder_("store-file"), locator_(storetest::Locator(Utf8(folder_.Path() / "security.db"))) {}

  const char* Kind() const override { return "file"; }
  const kvb40::StoreLocator& Locator() const override { return locator_; }

  void Raw(const std::string& sql) override {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(locator_.Path().c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
  }

  bool CanBreak() const override { return true; }
  // Another program empties the file in place.
  void Break() override {
    const fs::path path = fs::path(std::u8string(locator_.Path().begin(), locator_.Path().end()));
    // The bytes must be read before the next line truncates the file; Mend has no other copy.
    kept_ = (std::ostringstream() << std::ifstream(path, std::ios::binary).rdbuf()).str();
    std::ofstream(path, std::ios::binary | std::ios::trunc).close();
  }
  void Mend() override {
    const fs::path path = fs::path(std::u8string(locator_.Path().begin(), locator_.Path().end()));
    // Replaces the whole content, so anything written since Break is lost.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << kept_;
  }

 private:
  tavrix::test::TestFolder folder_;
  kvb40::StoreLocator locator_;
  std::string kept_;
};

#if TAVRIX_STORE_SERVER
// The tests' own PostgreSQL server; the store is its database, as its
// administrator (who owns it) connects.
class Server final : public Backend {
 public:
  // Reads server_, which must therefore stay declared before locator_.
  Server() : locator_(storetest::Locator("odbc:" + server_.ConnectionString(server_.Admin()))) {}

  const char* Kind() const override { return "server"; }
  const kvb40::StoreLocator& Locator() const override { return locator_; }
  void Raw(const std::string& sql) override {
    EXPECT_EQ(OdbcSql(server_.ConnectionString(server_.Admin()), sql), "") << sql;
  }
#if defined(_WIN32)
  // Under Wine the server is the one tavrix-postgres started around the
  // test: not the test's to stop.
  bool CanBreak() const override { return false; }
  void Break() override {}
  void Mend() override {}
#else
  bool CanBreak() const override { return true; }
  void Break() override { server_.Stop(); }
  void Mend() override { server_.Start(); }
#endif

 private:
  tavrix::test::PostgresServer server_;
  kvb40::StoreLocator locator_;
};
#endif

}  // namespace

kvb40::StoreLocator Locator(const std::string& text) {
  std::string error;
  std::optional<kvb40::StoreLocator> locator = kvb40::StoreLocator::Parse(text, error);
  if (!locator) {
    // Records a failure without stopping the test; the caller goes on with a default locator.
    ADD_FAILURE() << text << ": " << error;
    return {};
  }
  return *locator;
}

std::unique_ptr<Backend> FileBackend() { return std::make_unique<File>(); }

#if TAVRIX_STORE_SERVER
std::unique_ptr<Backend> ServerBackend() { return std::make_unique<Server>(); }
#endif

std::vector<BackendKind> BackendKinds() {
  // gtest uses these names as test name suffixes, so they must be unique and alphanumeric.
  std::vector<BackendKind> kinds = {{"File", FileBackend}};
#if TAVRIX_STORE_SERVER
  kinds.push_back({"Server", ServerBackend});
#endif
  return kinds;
}

}  // namespace storetest
