// The security database on SQLite. Only this file knows SQLite; the Windows
// build, which has none, builds SecurityDatabaseMissing.cpp instead.

#include "siblings/kvb40/SecurityDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#include "runtime/text/Latin1.h"
#include "siblings/kvb40/AnswerStore.h"
#include "siblings/kvb40/LockWaits.h"

namespace kvb40 {
namespace {

// How long one statement waits for another process's lock, in steps of
// kLockStep, and how often a statement or a transaction that still found the
// file busy is tried again.
constexpr std::chrono::milliseconds kBusyWait(5000);
constexpr std::chrono::milliseconds kLockStep(10);
constexpr int kBusyTries = 8;
constexpr std::chrono::milliseconds kBusyPause(20);

constexpr const char* kSchema = R"(CREATE TABLE users (
  name TEXT NOT NULL PRIMARY KEY,
  group_code TEXT NOT NULL
) WITHOUT ROWID;
CREATE TABLE grants (
  application TEXT NOT NULL,
  grantee_kind TEXT NOT NULL CHECK (grantee_kind IN ('user', 'group')),
  grantee TEXT NOT NULL,
  procedure_key TEXT NOT NULL,
  PRIMARY KEY (application, grantee_kind, grantee, procedure_key)
) WITHOUT ROWID;
CREATE TABLE read_rights (
  application TEXT NOT NULL,
  procedure_key TEXT NOT NULL,
  value TEXT NOT NULL CHECK (length(value) = 1),
  PRIMARY KEY (application, procedure_key)
) WITHOUT ROWID;
CREATE TABLE control_rights (
  application TEXT NOT NULL,
  procedure_key TEXT NOT NULL,
  control TEXT NOT NULL,
  group_code TEXT NOT NULL,
  rights TEXT NOT NULL CHECK (length(rights) = 2),
  PRIMARY KEY (application, procedure_key, control, group_code)
) WITHOUT ROWID;
PRAGMA user_version = 1;
)";

constexpr const char* kTables[] = {"users", "grants", "read_rights", "control_rights"};

constexpr const char* kGranted =
    "SELECT EXISTS (SELECT 1 FROM users AS u JOIN grants AS g ON g.application = ?2"
    " AND g.procedure_key IN (?3, '*') AND ((g.grantee_kind = 'user' AND g.grantee = u.name)"
    " OR (g.grantee_kind = 'group' AND g.grantee = u.group_code)) WHERE u.name = ?1)";
constexpr const char* kGroupOf = "SELECT group_code FROM users WHERE name = ?1";
constexpr const char* kReadRights = "SELECT value FROM read_rights WHERE application = ?1 AND procedure_key = ?2";
constexpr const char* kControlRights =
    "SELECT rights FROM control_rights WHERE application = ?1 AND procedure_key = ?2 AND control = ?3"
    " AND group_code = ?4";
constexpr const char* kAddUser =
    "INSERT INTO users (name, group_code) VALUES (?1, ?2) ON CONFLICT (name) DO UPDATE SET group_code = ?2";
constexpr const char* kRemoveUser = "DELETE FROM users WHERE name = ?1";
constexpr const char* kRemoveUserGrants = "DELETE FROM grants WHERE grantee_kind = 'user' AND grantee = ?1";
constexpr const char* kGrant =
    "INSERT OR IGNORE INTO grants (application, grantee_kind, grantee, procedure_key) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kRevoke =
    "DELETE FROM grants WHERE application = ?1 AND grantee_kind = ?2 AND grantee = ?3 AND procedure_key = ?4";
constexpr const char* kSetReadRights =
    "INSERT INTO read_rights (application, procedure_key, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (application, procedure_key) DO UPDATE SET value = ?3";
constexpr const char* kSetControlRights =
    "INSERT INTO control_rights (application, procedure_key, control, group_code, rights)"
    " VALUES (?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT (application, procedure_key, control, group_code) DO UPDATE SET rights = ?5";
constexpr const char* kRemoveControlRights =
    "DELETE FROM control_rights WHERE application = ?1 AND procedure_key = ?2 AND control = ?3 AND group_code = ?4";
constexpr const char* kListUsers = "SELECT name, group_code FROM users ORDER BY name";
constexpr const char* kListGrants =
    "SELECT application, grantee_kind, grantee, procedure_key FROM grants"
    " ORDER BY application, grantee_kind DESC, grantee, procedure_key";
constexpr const char* kListReadRights =
    "SELECT application, procedure_key, value FROM read_rights ORDER BY application, procedure_key";
constexpr const char* kListControls =
    "SELECT application, procedure_key, control, group_code, rights FROM control_rights"
    " ORDER BY application, procedure_key, control, group_code";

// A name or key as the file holds it: the key's form, in UTF-8.
std::string Stored(std::string_view latin1) { return runtime::Latin1ToUtf8(Key(latin1)); }
// A value kept as it is (a rights character may be a small letter).
std::string AsIs(std::string_view latin1) { return runtime::Latin1ToUtf8(latin1); }

const char* KindText(Grantee kind) { return kind == Grantee::User ? "user" : "group"; }

bool Busy(int code) { return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED; }

// SQLite's busy handler, `calls` the times it was called for this lock
// before: waits for another process's lock in short steps, up to kBusyWait,
// and gives up as soon as the suite ends (LockWaits.h).
int WaitForLock(void*, int calls) {
  if (calls * kLockStep >= kBusyWait) return 0;
  return PauseForLock(kLockStep) ? 1 : 0;
}

}  // namespace

struct SecurityConnection {
  std::string path;
  sqlite3* db = nullptr;
  bool read_only = false;
  std::mutex mutex;  // guards everything below and every use of `db`
  std::map<const char*, sqlite3_stmt*> statements;
  std::string write_error;  // the first failure of the transaction being written

  ~SecurityConnection() {
    for (auto& [sql, statement] : statements) sqlite3_finalize(statement);
    if (db != nullptr) sqlite3_close(db);
  }

  std::string Failure(const std::string& what) const { return path + ": " + what + ": " + sqlite3_errmsg(db); }

  // The statement of `sql`, prepared once, reset and with its old values
  // cleared; nullptr with `error` when it cannot be prepared.
  sqlite3_stmt* Prepared(const char* sql, std::string& error) {
    auto found = statements.find(sql);
    if (found == statements.end()) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        error = Failure("cannot prepare a query");
        return nullptr;
      }
      found = statements.emplace(sql, statement).first;
    }
    sqlite3_reset(found->second);
    sqlite3_clear_bindings(found->second);
    return found->second;
  }

  // Runs `sql` with `values` bound in order (?1, ?2 ...), handing each row to
  // `row`. Waits for and tries again past a busy file; false with `error`.
  bool Run(const char* sql, const std::vector<std::string>& values, const std::function<void(sqlite3_stmt*)>& row,
           std::string& error) {
    for (int attempt = 0;; ++attempt) {
      sqlite3_stmt* statement = Prepared(sql, error);
      if (statement == nullptr) return false;
      for (std::size_t i = 0; i < values.size(); ++i) {
        sqlite3_bind_text(statement, static_cast<int>(i + 1), values[i].data(), static_cast<int>(values[i].size()),
                          SQLITE_TRANSIENT);
      }
      int code = SQLITE_ROW;
      bool any_row = false;
      while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        any_row = true;
        if (row) row(statement);
      }
      sqlite3_reset(statement);
      if (code == SQLITE_DONE) return true;
      // A statement that already handed out rows is not run twice.
      if (Busy(code) && !any_row && attempt + 1 < kBusyTries && sqlite3_get_autocommit(db) != 0 &&
          PauseForLock(kBusyPause)) {
        continue;
      }
      error = Failure("cannot read or write");
      return false;
    }
  }

  std::optional<std::string> One(const char* sql, const std::vector<std::string>& values, std::string& error) {
    std::optional<std::string> value;
    Run(
        sql, values,
        [&value](sqlite3_stmt* statement) {
          if (value) return;
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
          const int size = sqlite3_column_bytes(statement, 0);
          value =
              runtime::Utf8ToLatin1(std::string_view(text == nullptr ? "" : text, static_cast<std::size_t>(size))).text;
        },
        error);
    if (!error.empty()) return std::nullopt;
    return value;
  }

  bool Exec(const char* sql, std::string& error) {
    char* message = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
      error = path + ": " + (message != nullptr ? message : sqlite3_errstr(code));
      sqlite3_free(message);
      return false;
    }
    return true;
  }

  // During a write: runs a statement unless an earlier one failed; the
  // number of rows it changed.
  int Change(const char* sql, const std::vector<std::string>& values) {
    if (!write_error.empty()) return 0;
    std::string error;
    if (!Run(sql, values, {}, error)) {
      write_error = error;
      return 0;
    }
    return sqlite3_changes(db);
  }
};

void SecurityWriter::AddUser(std::string_view name, std::string_view group) {
  connection_.Change(kAddUser, {Stored(name), Stored(group)});
}

bool SecurityWriter::RemoveUser(std::string_view name) {
  const int removed = connection_.Change(kRemoveUser, {Stored(name)});
  connection_.Change(kRemoveUserGrants, {Stored(name)});
  return removed > 0;
}

void SecurityWriter::Grant(std::string_view application, Grantee kind, std::string_view grantee,
                           std::string_view procedure) {
  connection_.Change(kGrant, {Stored(application), KindText(kind), Stored(grantee), Stored(procedure)});
}

bool SecurityWriter::Revoke(std::string_view application, Grantee kind, std::string_view grantee,
                            std::string_view procedure) {
  return connection_.Change(kRevoke, {Stored(application), KindText(kind), Stored(grantee), Stored(procedure)}) > 0;
}

void SecurityWriter::SetReadRights(std::string_view application, std::string_view procedure, std::string_view value) {
  connection_.Change(kSetReadRights, {Stored(application), Stored(procedure), AsIs(value.substr(0, 1))});
}

void SecurityWriter::SetControlRights(std::string_view application, std::string_view procedure,
                                      std::string_view control, std::string_view group, std::string_view rights) {
  std::string two(rights.substr(0, 2));
  two.resize(2, ' ');
  if (two == "  ") {
    connection_.Change(kRemoveControlRights, {Stored(application), Stored(procedure), Stored(control), Stored(group)});
    return;
  }
  connection_.Change(kSetControlRights,
                     {Stored(application), Stored(procedure), Stored(control), Stored(group), AsIs(two)});
}

std::optional<std::string> SecurityWriter::ReadRights(std::string_view application, std::string_view procedure) {
  if (!connection_.write_error.empty()) return std::nullopt;
  std::string error;
  std::optional<std::string> value = connection_.One(kReadRights, {Stored(application), Stored(procedure)}, error);
  if (!error.empty()) connection_.write_error = error;
  return value;
}

namespace {

enum class Making { No, Yes };

std::unique_ptr<SecurityConnection> Connect(const std::string& path, Making making, std::string& error) {
  if (path.empty()) {
    error = "no security database was named";
    return nullptr;
  }
  std::error_code status_error;
  const std::filesystem::file_status status = std::filesystem::status(path, status_error);
  const bool exists = std::filesystem::exists(status);
  if (!exists && making == Making::No) {
    error = path + ": no such security database (tavrix-suite security --db " + path + " ... makes one)";
    return nullptr;
  }
  if (exists && !std::filesystem::is_regular_file(status)) {
    error = path + ": is not a file";
    return nullptr;
  }
  auto connection = std::make_unique<SecurityConnection>();
  connection->path = path;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (exists ? 0 : SQLITE_OPEN_CREATE);
  const int opened = sqlite3_open_v2(path.c_str(), &connection->db, flags, nullptr);
  if (opened != SQLITE_OK) {
    error = path +
            ": cannot open: " + (connection->db != nullptr ? sqlite3_errmsg(connection->db) : sqlite3_errstr(opened));
    return nullptr;
  }
  sqlite3_extended_result_codes(connection->db, 1);
  sqlite3_busy_handler(connection->db, &WaitForLock, nullptr);
  // The file is data, never code: no triggers or views of a stranger's run
  // with our rights, and nothing may write to it but statements.
  sqlite3_db_config(connection->db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(connection->db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  connection->read_only = sqlite3_db_readonly(connection->db, "main") == 1;
  // Sorting and the like stay in memory: nothing is written beside the file
  // but its journal.
  if (!connection->Exec("PRAGMA temp_store = MEMORY", error)) return nullptr;

  std::string read_error;
  const std::optional<std::string> version = connection->One("PRAGMA user_version", {}, read_error);
  // Why the file cannot be read as a database at all.
  const auto unreadable = [&connection, &path] {
    const bool corrupt = (sqlite3_errcode(connection->db) & 0xFF) == SQLITE_CORRUPT;
    return path + (corrupt ? ": is corrupt (" : ": is not a security database (") + sqlite3_errmsg(connection->db) +
           ")";
  };
  if (!read_error.empty() || !version) {
    error = unreadable();
    return nullptr;
  }
  const std::optional<std::string> objects = connection->One("SELECT count(*) FROM sqlite_schema", {}, read_error);
  if (!read_error.empty() || !objects) {
    error = unreadable();
    return nullptr;
  }
  if (*version == "0" && *objects == "0") {
    if (making == Making::No) {
      error =
          path + ": holds no security database (an empty file; tavrix-suite security --db " + path + " ... makes one)";
      return nullptr;
    }
    std::string schema = std::string("BEGIN IMMEDIATE;\n") + kSchema + "COMMIT;\n";
    if (!connection->Exec(schema.c_str(), error)) {
      connection->Exec("ROLLBACK", read_error);
      error = "cannot make the security database " + error;
      return nullptr;
    }
  } else if (*version != std::to_string(kSecuritySchemaVersion)) {
    error = path + ": holds schema version " + *version + ", this program knows version " +
            std::to_string(kSecuritySchemaVersion) + " only; the file was left as it is";
    return nullptr;
  }
  const std::optional<std::string> check = connection->One("PRAGMA quick_check", {}, read_error);
  if (!read_error.empty() || check != "ok") {
    error = path + ": is corrupt (" + (read_error.empty() ? check.value_or("") : read_error) + ")";
    return nullptr;
  }
  for (const char* table : kTables) {
    const std::optional<std::string> found =
        connection->One("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?1", {table}, read_error);
    if (!read_error.empty() || found != "1") {
      error = path + ": is not a security database of version " + std::to_string(kSecuritySchemaVersion) +
              " (it has no table " + table + ")";
      return nullptr;
    }
  }
  return connection;
}

}  // namespace

SecurityDatabase::SecurityDatabase(std::unique_ptr<SecurityConnection> connection)
    : connection_(std::move(connection)) {}

SecurityDatabase::~SecurityDatabase() = default;

bool SecurityDatabase::Available() { return true; }

std::string SecurityDatabase::SchemaSql() { return kSchema; }

std::unique_ptr<SecurityDatabase> SecurityDatabase::Open(const std::string& path, std::string& error) {
  auto connection = Connect(path, Making::No, error);
  if (!connection) return nullptr;
  return std::unique_ptr<SecurityDatabase>(new SecurityDatabase(std::move(connection)));
}

std::unique_ptr<SecurityDatabase> SecurityDatabase::Create(const std::string& path, std::string& error) {
  auto connection = Connect(path, Making::Yes, error);
  if (!connection) return nullptr;
  return std::unique_ptr<SecurityDatabase>(new SecurityDatabase(std::move(connection)));
}

const std::string& SecurityDatabase::Path() const { return connection_->path; }
bool SecurityDatabase::ReadOnly() const { return connection_->read_only; }

bool SecurityDatabase::Granted(std::string_view user, std::string_view application, std::string_view procedure,
                               std::string& error) {
  std::lock_guard lock(connection_->mutex);
  const std::optional<std::string> granted =
      connection_->One(kGranted, {Stored(user), Stored(application), Stored(procedure)}, error);
  return error.empty() && granted == "1";
}

std::optional<std::string> SecurityDatabase::GroupOf(std::string_view user, std::string& error) {
  std::lock_guard lock(connection_->mutex);
  return connection_->One(kGroupOf, {Stored(user)}, error);
}

std::optional<std::string> SecurityDatabase::ReadRights(std::string_view application, std::string_view procedure,
                                                        std::string& error) {
  std::lock_guard lock(connection_->mutex);
  return connection_->One(kReadRights, {Stored(application), Stored(procedure)}, error);
}

std::optional<std::string> SecurityDatabase::ControlRights(std::string_view application, std::string_view procedure,
                                                           std::string_view control, std::string_view group,
                                                           std::string& error) {
  std::lock_guard lock(connection_->mutex);
  return connection_->One(kControlRights, {Stored(application), Stored(procedure), Stored(control), Stored(group)},
                          error);
}

std::optional<SecurityContents> SecurityDatabase::Contents(std::string& error) {
  std::lock_guard lock(connection_->mutex);
  const auto text = [](sqlite3_stmt* statement, int column) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return runtime::Utf8ToLatin1(std::string_view(bytes == nullptr ? "" : bytes, static_cast<std::size_t>(size))).text;
  };
  SecurityContents contents;
  // One read transaction, so that the lists agree with each other.
  if (!connection_->Exec("BEGIN", error)) return std::nullopt;
  const bool read = connection_->Run(
                        kListUsers, {},
                        [&](sqlite3_stmt* s) {
                          contents.users.push_back({text(s, 0), text(s, 1)});
                        },
                        error) &&
                    connection_->Run(
                        kListGrants, {},
                        [&](sqlite3_stmt* s) {
                          contents.grants.push_back({text(s, 0), text(s, 1) == "user" ? Grantee::User : Grantee::Group,
                                                     text(s, 2), text(s, 3)});
                        },
                        error) &&
                    connection_->Run(
                        kListReadRights, {},
                        [&](sqlite3_stmt* s) {
                          contents.read_rights.push_back({text(s, 0), text(s, 1), text(s, 2)});
                        },
                        error) &&
                    connection_->Run(
                        kListControls, {},
                        [&](sqlite3_stmt* s) {
                          contents.controls.push_back({text(s, 0), text(s, 1), text(s, 2), text(s, 3), text(s, 4)});
                        },
                        error);
  std::string ignored;
  connection_->Exec("COMMIT", ignored);
  if (!read) return std::nullopt;
  return contents;
}

std::string SecurityDatabase::Write(const std::function<void(SecurityWriter&)>& edits) {
  std::lock_guard lock(connection_->mutex);
  if (connection_->read_only) return connection_->path + ": the security database is read-only; nothing was written";
  std::string error;
  // Whether the file was busy and the suite's end cut the wait for it short.
  bool cut_short = false;
  for (int attempt = 0; attempt < kBusyTries && !cut_short; ++attempt) {
    std::string ignored;
    error.clear();
    // IMMEDIATE takes the write lock at once, waiting for it with the busy
    // handler, so that two writers queue instead of both failing at COMMIT.
    if (!connection_->Exec("BEGIN IMMEDIATE", error)) {
      if (Busy(sqlite3_extended_errcode(connection_->db))) {
        cut_short = !PauseForLock(kBusyPause);
        continue;
      }
      return error;
    }
    connection_->write_error.clear();
    SecurityWriter writer(*connection_);
    edits(writer);
    if (!connection_->write_error.empty()) {
      error = connection_->write_error;
      const bool busy = Busy(sqlite3_extended_errcode(connection_->db));
      connection_->Exec("ROLLBACK", ignored);
      if (!busy) return error;
      cut_short = LockWaitsCut();
      continue;
    }
    if (connection_->Exec("COMMIT", error)) return {};
    const bool busy = Busy(sqlite3_extended_errcode(connection_->db));
    connection_->Exec("ROLLBACK", ignored);
    if (!busy) return error;
    cut_short = !PauseForLock(kBusyPause);
  }
  if (cut_short) {
    return connection_->path + ": another program held the file's lock as the suite ended; nothing was written";
  }
  return error.empty() ? connection_->path + ": the security database stayed busy; nothing was written" : error;
}

}  // namespace kvb40
