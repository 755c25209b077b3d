#include "StoreBackends.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#if defined(_WIN32)
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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
    kept_ = (std::ostringstream() << std::ifstream(path, std::ios::binary).rdbuf()).str();
    std::ofstream(path, std::ios::binary | std::ios::trunc).close();
  }
  void Mend() override {
    const fs::path path = fs::path(std::u8string(locator_.Path().begin(), locator_.Path().end()));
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

std::u16string Utf16(const std::string& utf8) {
  const std::u8string text(utf8.begin(), utf8.end());
  const std::u16string wide = fs::path(text).u16string();
  return wide;
}

}  // namespace

std::string OdbcSql(const std::string& connection_string, const std::string& sql) {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT statement = SQL_NULL_HSTMT;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  std::u16string text = Utf16(connection_string);
  std::u16string query = Utf16(sql);
  SQLSMALLINT length = 0;
  std::string said;
  const auto diagnose = [&said](SQLSMALLINT type, SQLHANDLE handle) {
    std::u16string state(6, u'\0'), message(1024, u'\0');
    SQLINTEGER native = 0;
    SQLSMALLINT size = 0;
    SQLGetDiagRecW(type, handle, 1, reinterpret_cast<SQLWCHAR*>(state.data()), &native,
                   reinterpret_cast<SQLWCHAR*>(message.data()), static_cast<SQLSMALLINT>(message.size()), &size);
    message.resize(std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(size, 0)), message.size()));
    const std::u8string utf8 = fs::path(message).u8string();
    said = "failed: " + std::string(utf8.begin(), utf8.end());
  };
  if (!SQL_SUCCEEDED(SQLDriverConnectW(dbc, nullptr, reinterpret_cast<SQLWCHAR*>(text.data()), SQL_NTS, nullptr, 0,
                                       &length, SQL_DRIVER_NOPROMPT))) {
    diagnose(SQL_HANDLE_DBC, dbc);
  } else {
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &statement);
    const SQLRETURN ran = SQLExecDirectW(statement, reinterpret_cast<SQLWCHAR*>(query.data()), SQL_NTS);
    if (!SQL_SUCCEEDED(ran) && ran != SQL_NO_DATA) diagnose(SQL_HANDLE_STMT, statement);
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    SQLDisconnect(dbc);
  }
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return said;
}

kvb40::StoreLocator Locator(const std::string& text) {
  std::string error;
  std::optional<kvb40::StoreLocator> locator = kvb40::StoreLocator::Parse(text, error);
  if (!locator) {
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
  std::vector<BackendKind> kinds = {{"File", FileBackend}};
#if TAVRIX_STORE_SERVER
  kinds.push_back({"Server", ServerBackend});
#endif
  return kinds;
}

}  // namespace storetest
