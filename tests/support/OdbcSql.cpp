/*
 * Runs one SQL statement on a connection opened and closed for it alone, and turns a failure into
 * text. Both arguments become UTF-16 for the wide calls, and a driver's message comes back as
 * UTF-8. Handles are made from environment to connection to statement and released in reverse.
 */
#include "tests/support/OdbcSql.h"

#if defined(_WIN32)
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <filesystem>

namespace tavrix::test {
namespace {

namespace fs = std::filesystem;

std::u16string Utf16(const std::string& utf8) {
  // As char8_t the bytes are read as UTF-8; a path made from plain char would use the ANSI code
  // page on Windows.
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
  // Must precede the connection handle, which needs a declared ODBC version.
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  std::u16string text = Utf16(connection_string);
  std::u16string query = Utf16(sql);
  SQLSMALLINT length = 0;
  std::string said;
  const auto diagnose = [&said](SQLSMALLINT type, SQLHANDLE handle) {
    // Five characters of SQLSTATE and a terminator.
    std::u16string state(6, u'\0'), message(1024, u'\0');
    SQLINTEGER native = 0;
    SQLSMALLINT size = 0;
    SQLGetDiagRecW(type, handle, 1, reinterpret_cast<SQLWCHAR*>(state.data()), &native,
                   reinterpret_cast<SQLWCHAR*>(message.data()), static_cast<SQLSMALLINT>(message.size()), &size);
    // The driver reports the message's full length even when it was cut, so 1500 is capped at
    // 1024.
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
    // An UPDATE or DELETE that matches no row gives SQL_NO_DATA, which counts as success here.
    // Diagnostics are read before the handle that holds them is freed.
    if (!SQL_SUCCEEDED(ran) && ran != SQL_NO_DATA) diagnose(SQL_HANDLE_STMT, statement);
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    SQLDisconnect(dbc);
  }
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return said;
}

}  // namespace tavrix::test
