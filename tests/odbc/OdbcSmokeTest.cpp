// ODBC to the tests' PostgreSQL server through the system's driver manager
// (unixODBC on Linux; odbc32 on Windows, which under Wine hands the calls on
// to the machine's unixODBC and its PostgreSQL driver), wide API throughout:
// UTF-8 text reaches the server and comes back as it was, and the role that
// may only read has every change refused.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "runtime/text/Utf8.h"
#include "tests/support/PostgresServer.h"

namespace {

using tavrix::test::PostgresServer;

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the wide ODBC API is UTF-16 on both systems");

std::u16string Utf16(const std::string& utf8) { return runtime::Utf8ToUtf16(utf8); }
std::string Utf8(const std::u16string& utf16) { return runtime::Utf16ToUtf8(utf16); }

SQLWCHAR* Wide(std::u16string& text) { return reinterpret_cast<SQLWCHAR*>(text.data()); }

struct Diagnostic {
  std::string state;  // SQLSTATE
  std::string message;
};

Diagnostic FirstDiagnostic(SQLSMALLINT type, SQLHANDLE handle) {
  std::u16string state(6, u'\0');
  std::u16string message(1024, u'\0');
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, 1, Wide(state), &native, Wide(message),
                                    static_cast<SQLSMALLINT>(message.size()), &length))) {
    return {"", "(no diagnostic)"};
  }
  state.resize(5);
  message.resize(static_cast<size_t>(length));
  return {Utf8(state), Utf8(message)};
}

// An environment, a connection and one statement handle, freed in order.
class Connection {
 public:
  explicit Connection(const std::string& connection_string) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
    std::u16string text = Utf16(connection_string);
    SQLSMALLINT length = 0;
    SQLRETURN status = SQLDriverConnectW(dbc_, nullptr, Wide(text), SQL_NTS, nullptr, 0, &length, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(status)) {
      Diagnostic why = FirstDiagnostic(SQL_HANDLE_DBC, dbc_);
      ADD_FAILURE() << "no connection: " << why.state << " " << why.message;
      return;
    }
    connected_ = true;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &statement_);
  }
  ~Connection() {
    if (statement_) SQLFreeHandle(SQL_HANDLE_STMT, statement_);
    if (connected_) SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool Connected() const { return connected_; }

  // Runs `sql`, with `text` bound to its one parameter if given; false, with
  // the server's words as a failure of the test, when it is refused.
  bool Execute(const std::string& sql, const std::optional<std::string>& text = std::nullopt) {
    auto refused = Run(sql, text);
    if (refused) ADD_FAILURE() << sql << ": " << refused->state << " " << refused->message;
    return !refused;
  }

  // Runs `sql` as Execute() does; the diagnostic of a refusal, or nothing.
  std::optional<Diagnostic> Run(const std::string& sql, const std::optional<std::string>& text = std::nullopt) {
    SQLFreeStmt(statement_, SQL_CLOSE);
    SQLFreeStmt(statement_, SQL_RESET_PARAMS);
    std::u16string wide_sql = Utf16(sql);
    std::u16string value = text ? Utf16(*text) : u"";
    SQLLEN value_length = static_cast<SQLLEN>(value.size() * sizeof(char16_t));
    SQLRETURN status = SQLPrepareW(statement_, Wide(wide_sql), SQL_NTS);
    if (SQL_SUCCEEDED(status) && text) {
      status = SQLBindParameter(statement_, 1, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                                static_cast<SQLULEN>(value.size() + 1), 0, Wide(value), value_length, &value_length);
    }
    if (SQL_SUCCEEDED(status)) status = SQLExecute(statement_);
    if (SQL_SUCCEEDED(status) || status == SQL_NO_DATA) return std::nullopt;
    return FirstDiagnostic(SQL_HANDLE_STMT, statement_);
  }

  // The rows of `sql`, each column as UTF-8 text (read as wide characters).
  std::vector<std::vector<std::string>> Rows(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    if (!Execute(sql)) return rows;
    SQLSMALLINT columns = 0;
    SQLNumResultCols(statement_, &columns);
    while (SQL_SUCCEEDED(SQLFetch(statement_))) {
      std::vector<std::string> row;
      for (SQLUSMALLINT column = 1; column <= columns; ++column) {
        std::u16string cell(256, u'\0');
        SQLLEN length = 0;
        SQLGetData(statement_, column, SQL_C_WCHAR, Wide(cell), static_cast<SQLLEN>(cell.size() * sizeof(char16_t)),
                   &length);
        cell.resize(length == SQL_NULL_DATA ? 0 : static_cast<size_t>(length) / sizeof(char16_t));
        row.push_back(Utf8(cell));
      }
      rows.push_back(row);
    }
    return rows;
  }

 private:
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  SQLHSTMT statement_ = SQL_NULL_HSTMT;
  bool connected_ = false;
};

// A table name of the test's own: under Wine the tests of one program share
// the server that tavrix-postgres started around it.
std::string TableName(const char* stem) { return stem + std::to_string(std::random_device()() % 1000000); }

TEST(OdbcSmoke, TheAdministratorWritesABoundUtf8ValueAndReadsItBack) {
  PostgresServer server;
  Connection admin(server.ConnectionString(server.Admin()));
  ASSERT_TRUE(admin.Connected());
  const std::string table = TableName("smoke_write_");
  ASSERT_TRUE(admin.Execute("CREATE TABLE " + table + " (id SERIAL PRIMARY KEY, name TEXT NOT NULL)"));

  // "Peña Ñandú €": two-byte and three-byte UTF-8.
  const std::string name =
      "Pe\xc3\xb1"
      "a \xc3\x91"
      "and\xc3\xba \xe2\x82\xac";
  ASSERT_TRUE(admin.Execute("INSERT INTO " + table + " (name) VALUES (?)", name));

  // Read back as wide text, and as the bytes the server keeps: the value
  // went in as UTF-8, not as some code page's reading of it.
  auto rows = admin.Rows("SELECT name, encode(convert_to(name, 'UTF8'), 'hex') FROM " + table);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], name);
  EXPECT_EQ(rows[0][1], "5065c3b16120c391616e64c3ba20e282ac");
}

TEST(OdbcSmoke, TheReaderReadsAndIsRefusedEveryChange) {
  PostgresServer server;
  const std::string table = TableName("smoke_read_");
  {
    Connection admin(server.ConnectionString(server.Admin()));
    ASSERT_TRUE(admin.Connected());
    ASSERT_TRUE(admin.Execute("CREATE TABLE " + table + " (name TEXT PRIMARY KEY)"));
    ASSERT_TRUE(admin.Execute("INSERT INTO " + table + " VALUES (?)", "ANA"));
  }
  Connection reader(server.ConnectionString(server.Reader()));
  ASSERT_TRUE(reader.Connected());
  EXPECT_EQ(reader.Rows("SELECT name FROM " + table), (std::vector<std::vector<std::string>>{{"ANA"}}));

  // 42501: insufficient privilege, the server's own refusal.
  const std::vector<std::string> changes = {
      "INSERT INTO " + table + " VALUES ('BETO')",
      "UPDATE " + table + " SET name = 'BETO'",
      "DELETE FROM " + table,
      "DROP TABLE " + table,
      "CREATE TABLE " + table + "_mine (name TEXT)",
  };
  for (const auto& change : changes) {
    auto refused = reader.Run(change);
    ASSERT_TRUE(refused.has_value()) << change << " was let through";
    EXPECT_EQ(refused->state, "42501") << change << ": " << refused->message;
  }
  EXPECT_EQ(reader.Rows("SELECT name FROM " + table), (std::vector<std::vector<std::string>>{{"ANA"}}));
}

}  // namespace
