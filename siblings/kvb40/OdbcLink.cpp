#include "siblings/kvb40/OdbcLink.h"

#if defined(_WIN32)
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "runtime/text/Utf8.h"

namespace kvb40 {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the wide ODBC API is UTF-16 on both systems");

namespace {

constexpr std::size_t kChunk = 512;  // characters read of a column at a time

// The process's one ODBC environment, made at its first use and kept to its
// end: its connections may still be closing on their own threads then.
SQLHENV Environment() {
  static SQLHENV environment = [] {
    SQLHENV made = SQL_NULL_HENV;
    if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &made))) {
      SQLSetEnvAttr(made, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }
    return made;
  }();
  return environment;
}

// The driver tried (PostgreSQL's) sets and reads the process's locale while
// it logs in, which no two threads may do at once: logins take turns. They
// are rare (one for each connection a store keeps), and a login out of time
// keeps its turn only until its own limit ends it.
std::mutex& Logins() {
  static std::mutex logins;
  return logins;
}

SQLWCHAR* Wide(std::u16string& text) { return reinterpret_cast<SQLWCHAR*>(text.data()); }

// The driver's words on one line, without the bracketed names of the
// driver manager and the driver before them.
std::string OneLine(const std::string& text) {
  std::string line;
  std::size_t at = 0;
  while (at < text.size() && text[at] == '[') {
    const std::size_t close = text.find(']', at);
    if (close == std::string::npos) break;
    at = close + 1;
  }
  for (; at < text.size(); ++at) {
    const char c = text[at];
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (!blank) {
      line += c;
    } else if (!line.empty() && line.back() != ' ') {
      line += ' ';
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// Every diagnostic record of a handle: the first's SQLSTATE, all their words.
void Diagnose(SQLSMALLINT type, SQLHANDLE handle, OdbcResult& result) {
  result.ok = false;
  std::string words;
  for (SQLSMALLINT record = 1; record < 10; ++record) {
    std::u16string state(6, u'\0');
    std::u16string message(1024, u'\0');
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    const SQLRETURN got = SQLGetDiagRecW(type, handle, record, Wide(state), &native, Wide(message),
                                         static_cast<SQLSMALLINT>(message.size()), &length);
    if (!SQL_SUCCEEDED(got)) break;
    state.resize(5);
    message.resize(std::min<std::size_t>(static_cast<std::size_t>(length), message.size()));
    if (record == 1) result.state = Utf8(state);
    const std::string said = OneLine(Utf8(message));
    if (!said.empty() && words.find(said) == std::string::npos) words += (words.empty() ? "" : "; ") + said;
  }
  if (result.state.empty()) result.state = "HY000";
  result.message = words.empty() ? "the driver said nothing more" : words;
}

}  // namespace

std::u16string Utf16(const std::string& utf8) { return runtime::Utf8ToUtf16(utf8); }

std::string Utf8(const std::u16string& utf16) { return runtime::Utf16ToUtf8(utf16); }

// The connection's thread and what it shares with its callers.
struct OdbcLink::State {
  std::mutex mutex;
  std::condition_variable changed;
  std::function<void()> task;  // guarded by mutex: the call waiting for the thread
  bool quit = false;           // guarded by mutex: the link is gone; the thread closes the connection and ends
  bool lost = false;           // guarded by mutex: a call went past its time, or the connection failed
  bool calling = false;        // guarded by mutex: a call was handed to the thread and has not returned

  // The thread's own: only the connection's thread touches these.
  SQLHDBC dbc = SQL_NULL_HDBC;
  bool connected = false;
  std::vector<SQLHSTMT> statements;  // by query, prepared once

  void Loop() {
    for (;;) {
      std::function<void()> next;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return task || quit; });
        if (!task) break;
        next = std::move(task);
        task = nullptr;
      }
      next();
    }
    Close();
  }

  void Close() {
    for (SQLHSTMT statement : statements) {
      if (statement != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
    statements.clear();
    if (connected) SQLDisconnect(dbc);
    connected = false;
    if (dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    dbc = SQL_NULL_HDBC;
  }

  // Runs `work` on the thread and waits for it at most `limit`.
  OdbcResult Call(std::function<OdbcResult(State&)> work, std::chrono::milliseconds limit) {
    struct Outcome {
      bool done = false;  // guarded by the state's mutex
      OdbcResult result;  // guarded by the state's mutex
    };
    auto outcome = std::make_shared<Outcome>();
    std::unique_lock lock(mutex);
    if (lost) return OdbcResult{false, "08003", "the connection was lost", {}, 0};
    // The task owns everything it touches, for it may outlive its caller.
    calling = true;
    task = [this, outcome, work = std::move(work)] {
      OdbcResult result = work(*this);
      std::lock_guard done_lock(mutex);
      calling = false;
      if (result.LinkFailed()) lost = true;
      outcome->result = std::move(result);
      outcome->done = true;
      changed.notify_all();
    };
    changed.notify_all();
    if (!changed.wait_for(lock, limit, [&] { return outcome->done; })) {
      lost = true;
      const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
      return OdbcResult{false, "HYT00", "the server did not answer within " + std::to_string(seconds) + " s", {}, 0};
    }
    return std::move(outcome->result);
  }
};

OdbcLink::OdbcLink(std::shared_ptr<State> state) : state_(std::move(state)) {}

OdbcLink::~OdbcLink() {
  bool calling = false;
  {
    std::lock_guard lock(state_->mutex);
    state_->quit = true;
    calling = state_->calling;
    state_->changed.notify_all();
  }
  // A call that never returned keeps its thread, which holds what it
  // touches; otherwise, a lost connection too, the connection is closed
  // before the link is gone, and so before the process's end takes the
  // driver away (a thread still closing one as the process ends races the
  // driver's own end).
  if (calling) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

std::unique_ptr<OdbcLink> OdbcLink::Connect(const std::string& connection_string, std::chrono::milliseconds limit,
                                            OdbcResult& failure) {
  auto state = std::make_shared<State>();
  auto link = std::unique_ptr<OdbcLink>(new OdbcLink(state));
  // The thread holds the state until it ends, which is after the link is
  // gone and its last call returned.
  link->thread_ = std::thread([state] { state->Loop(); });
  const SQLULEN seconds = static_cast<SQLULEN>((limit.count() + 999) / 1000);
  failure = state->Call(
      [text = connection_string, seconds](State& self) {
        OdbcResult result;
        if (Environment() == SQL_NULL_HENV) return OdbcResult{false, "HY000", "ODBC cannot be used here", {}, 0};
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, Environment(), &self.dbc))) {
          self.dbc = SQL_NULL_HDBC;
          Diagnose(SQL_HANDLE_ENV, Environment(), result);
          return result;
        }
        SQLSetConnectAttrW(self.dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(seconds), 0);
        std::u16string wide = Utf16(text);
        SQLSMALLINT length = 0;
        std::unique_lock login(Logins());
        const SQLRETURN connected =
            SQLDriverConnectW(self.dbc, nullptr, Wide(wide), SQL_NTS, nullptr, 0, &length, SQL_DRIVER_NOPROMPT);
        login.unlock();
        if (!SQL_SUCCEEDED(connected)) {
          Diagnose(SQL_HANDLE_DBC, self.dbc, result);
          return result;
        }
        self.connected = true;
        result.ok = true;
        return result;
      },
      limit);
  if (!failure.ok) return nullptr;
  return link;
}

OdbcResult OdbcLink::Run(std::size_t query, const char* sql, std::vector<std::string> values,
                         std::chrono::milliseconds limit) {
  return state_->Call(
      [query, sql, values = std::move(values)](State& self) {
        OdbcResult result;
        if (self.statements.size() <= query) self.statements.resize(query + 1, SQL_NULL_HSTMT);
        SQLHSTMT& statement = self.statements[query];
        if (statement == SQL_NULL_HSTMT) {
          if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, self.dbc, &statement))) {
            statement = SQL_NULL_HSTMT;
            Diagnose(SQL_HANDLE_DBC, self.dbc, result);
            return result;
          }
          std::u16string text = Utf16(sql);
          if (!SQL_SUCCEEDED(SQLPrepareW(statement, Wide(text), SQL_NTS))) {
            Diagnose(SQL_HANDLE_STMT, statement, result);
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
            statement = SQL_NULL_HSTMT;
            return result;
          }
        }
        // The values and their lengths stay where they are until the
        // statement has run.
        std::vector<std::u16string> wide;
        wide.reserve(values.size());
        std::vector<SQLLEN> lengths(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
          wide.push_back(Utf16(values[i]));
          lengths[i] = static_cast<SQLLEN>(wide[i].size() * sizeof(char16_t));
          const SQLRETURN bound =
              SQLBindParameter(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                               std::max<SQLULEN>(wide[i].size(), 1), 0, Wide(wide[i]), lengths[i], &lengths[i]);
          if (!SQL_SUCCEEDED(bound)) {
            Diagnose(SQL_HANDLE_STMT, statement, result);
            SQLFreeStmt(statement, SQL_RESET_PARAMS);
            return result;
          }
        }
        const SQLRETURN ran = SQLExecute(statement);
        if (!SQL_SUCCEEDED(ran) && ran != SQL_NO_DATA) {
          Diagnose(SQL_HANDLE_STMT, statement, result);
          SQLFreeStmt(statement, SQL_CLOSE);
          SQLFreeStmt(statement, SQL_RESET_PARAMS);
          return result;
        }
        SQLLEN changed = 0;
        if (SQL_SUCCEEDED(SQLRowCount(statement, &changed))) result.changed = changed;
        SQLSMALLINT columns = 0;
        SQLNumResultCols(statement, &columns);
        SQLRETURN fetched = SQL_NO_DATA;
        // One buffer for every cell of every row: a tree's rights are a few
        // dozen rows of short texts, and a buffer made and cleared for each
        // cell took a fifth of the time that reading the rows takes.
        std::u16string chunk(kChunk + 1, u'\0');
        std::u16string cell;
        while (columns > 0 && SQL_SUCCEEDED(fetched = SQLFetch(statement))) {
          std::vector<std::string> row;
          row.reserve(static_cast<std::size_t>(columns));
          for (SQLUSMALLINT column = 1; column <= static_cast<SQLUSMALLINT>(columns); ++column) {
            cell.clear();
            for (;;) {
              SQLLEN length = 0;
              const SQLRETURN got = SQLGetData(statement, column, SQL_C_WCHAR, Wide(chunk),
                                               static_cast<SQLLEN>(chunk.size() * sizeof(char16_t)), &length);
              if (got == SQL_NO_DATA || length == SQL_NULL_DATA) break;
              if (!SQL_SUCCEEDED(got)) {
                Diagnose(SQL_HANDLE_STMT, statement, result);
                SQLFreeStmt(statement, SQL_CLOSE);
                SQLFreeStmt(statement, SQL_RESET_PARAMS);
                return result;
              }
              const std::size_t whole = length == SQL_NO_TOTAL ? kChunk : static_cast<std::size_t>(length) / 2;
              if (got == SQL_SUCCESS || whole <= kChunk) {
                cell.append(chunk, 0, std::min(whole, kChunk));
                break;
              }
              cell.append(chunk, 0, kChunk);  // more to come: the rest in the next chunks
            }
            row.push_back(Utf8(cell));
          }
          result.rows.push_back(std::move(row));
        }
        if (columns > 0 && fetched != SQL_NO_DATA) {
          Diagnose(SQL_HANDLE_STMT, statement, result);
          SQLFreeStmt(statement, SQL_CLOSE);
          SQLFreeStmt(statement, SQL_RESET_PARAMS);
          return result;
        }
        SQLFreeStmt(statement, SQL_CLOSE);
        SQLFreeStmt(statement, SQL_RESET_PARAMS);
        result.ok = true;
        return result;
      },
      limit);
}

OdbcResult OdbcLink::Execute(std::string sql, std::chrono::milliseconds limit) {
  return state_->Call(
      [sql = std::move(sql)](State& self) {
        OdbcResult result;
        SQLHSTMT statement = SQL_NULL_HSTMT;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, self.dbc, &statement))) {
          Diagnose(SQL_HANDLE_DBC, self.dbc, result);
          return result;
        }
        std::u16string text = Utf16(sql);
        const SQLRETURN ran = SQLExecDirectW(statement, Wide(text), SQL_NTS);
        if (SQL_SUCCEEDED(ran) || ran == SQL_NO_DATA) {
          result.ok = true;
        } else {
          Diagnose(SQL_HANDLE_STMT, statement, result);
        }
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        return result;
      },
      limit);
}

OdbcResult OdbcLink::Begin(std::chrono::milliseconds limit) {
  return state_->Call(
      [](State& self) {
        OdbcResult result;
        if (!SQL_SUCCEEDED(SQLSetConnectAttrW(self.dbc, SQL_ATTR_AUTOCOMMIT,
                                              reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0))) {
          Diagnose(SQL_HANDLE_DBC, self.dbc, result);
          return result;
        }
        result.ok = true;
        return result;
      },
      limit);
}

OdbcResult OdbcLink::End(bool commit, std::chrono::milliseconds limit) {
  return state_->Call(
      [commit](State& self) {
        OdbcResult result;
        result.ok = SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, self.dbc, commit ? SQL_COMMIT : SQL_ROLLBACK));
        if (!result.ok) Diagnose(SQL_HANDLE_DBC, self.dbc, result);
        // Whatever the end, the connection answers one statement at a time
        // again.
        if (!SQL_SUCCEEDED(SQLSetConnectAttrW(self.dbc, SQL_ATTR_AUTOCOMMIT,
                                              reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0)) &&
            result.ok) {
          Diagnose(SQL_HANDLE_DBC, self.dbc, result);
        }
        return result;
      },
      limit);
}

bool OdbcLink::Lost() const {
  std::lock_guard lock(state_->mutex);
  return state_->lost;
}

}  // namespace kvb40
