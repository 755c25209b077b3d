// The security database on SQLite. Only this file knows SQLite; the Windows
// build, which has none, builds SecurityDatabaseMissing.cpp instead.

#include "siblings/kvb40/SecurityDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "runtime/text/Latin1.h"
#include "runtime/text/Utf8.h"
#include "siblings/kvb40/AnswerStore.h"
#include "siblings/kvb40/LockWaits.h"
#include "siblings/kvb40/SecurityFields.h"

namespace kvb40 {
namespace {

// How long one statement waits for another process's lock, in steps of
// kLockStep, and how often a statement or a transaction that still found the
// file busy is tried again: about 8 seconds in all, far more than any save of
// another suite keeps the lock, and short enough that a person who saves
// hears of a lock kept for good (a program stopped in the middle of a
// transaction) while waiting.
constexpr std::chrono::milliseconds kBusyWait(1000);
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

// The file is data, never code: a trigger or a view of the file's own would
// run with the rights of whoever opened it (a trigger on control_rights could
// grant a stranger every procedure at the administrator's next save, or undo
// the save it reports). Every access that one would make is refused while a
// statement is prepared, which is also when SQLite prepares it again after
// the schema changed, so that a trigger planted while the file is open fails
// the statement instead of running; a file that holds one is not opened.
int RefuseTheFilesOwnCode(void*, int, const char*, const char*, const char*, const char* trigger_or_view) {
  return trigger_or_view == nullptr ? SQLITE_OK : SQLITE_DENY;
}

// One object of a schema as sqlite_schema lists it, its SQL with every run of
// blanks made one blank.
struct SchemaObject {
  std::string type, name, table, sql;
};

std::string OneBlank(std::string_view sql) {
  std::string text;
  for (const char c : sql) {
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (!blank) {
      text += c;
    } else if (!text.empty() && text.back() != ' ') {
      text += ' ';
    }
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A name the file chose, as an error may show it: quoted, its control
// characters written as \u escapes, since the error reaches a terminal.
std::string FilesName(std::string_view utf8) {
  std::string shown = "\"";
  while (!utf8.empty()) {
    const runtime::Utf8Step step = runtime::DecodeUtf8(utf8);
    const char32_t c = step.code_point;
    if (!step.well_formed) {
      shown += "\xEF\xBF\xBD";
    } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      shown += escape;
    } else {
      shown.append(utf8.substr(0, step.length));
    }
    utf8.remove_prefix(step.length);
  }
  return shown + "\"";
}

// The folder a file is in, as a message names it.
std::string FolderOf(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

// Whether this process may make files in the folder of `path`, as a save
// does: SQLite's journal goes beside the file.
bool FolderWritable(const std::string& path) {
#if defined(_WIN32)
  (void)path;
  return true;
#else
  return ::faccessat(AT_FDCWD, FolderOf(path).c_str(), W_OK, AT_EACCESS) == 0;
#endif
}

std::string FolderReadOnly(const std::string& path) {
  return path + ": its folder " + FolderOf(path) + " is read-only for this user, and a save writes its journal there";
}

std::string Seconds(std::chrono::milliseconds time) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(time.count()) / 1000.0);
  return text;
}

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
  std::string read_only;  // why the file cannot be written here; empty: it can
  std::mutex mutex;       // guards everything below and every use of `db`
  std::map<const char*, sqlite3_stmt*> statements;
  std::string write_error;  // the first failure of the transaction being written
  // PRAGMA schema_version when the schema was last found to be ours.
  std::string schema_checked;

  ~SecurityConnection() {
    for (auto& [sql, statement] : statements) sqlite3_finalize(statement);
    if (db != nullptr) sqlite3_close(db);
  }

  // What a failure of SQLite's means, in words a person can act on, for the
  // failures whose own words ("attempt to write a readonly database") do not
  // say what to do; empty for the others.
  std::string Explained(int code) const {
    switch (code) {
      case SQLITE_READONLY_DBMOVED:
        return path +
               ": is no longer the file that was opened: it was moved, removed or replaced since (start again to use "
               "the file that is there now)";
      case SQLITE_READONLY_DIRECTORY: return FolderReadOnly(path);
      case SQLITE_READONLY_ROLLBACK:
        return path + ": a write that another program did not finish left its journal " + path +
               "-journal, which only a user who may write the file and its folder can roll back; until then the "
               "file cannot be read (tavrix-suite security --db " +
               path + " list, run once by such a user, does it)";
      case SQLITE_READONLY: return path + ": is read-only for this user";
      default: break;
    }
    if (Busy(code)) return path + ": another program kept it locked";
    return {};
  }

  std::string Failure(const std::string& what) const {
    if (std::string explained = Explained(sqlite3_extended_errcode(db)); !explained.empty()) return explained;
    return path + ": " + what + ": " + sqlite3_errmsg(db);
  }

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
      error = Explained(sqlite3_extended_errcode(db));
      if (error.empty()) error = path + ": " + (message != nullptr ? message : sqlite3_errstr(code));
      sqlite3_free(message);
      return false;
    }
    return true;
  }

  // Every object of the schema, by type and name; nullopt with `error`.
  std::optional<std::vector<SchemaObject>> Schema(std::string& error) {
    std::vector<SchemaObject> objects;
    const auto text = [](sqlite3_stmt* statement, int column) {
      const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return std::string(bytes == nullptr ? "" : bytes,
                         static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    };
    const bool read = Run(
        "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name", {},
        [&](sqlite3_stmt* statement) {
          objects.push_back({text(statement, 0), text(statement, 1), text(statement, 2), OneBlank(text(statement, 3))});
        },
        error);
    if (!read) return std::nullopt;
    return objects;
  }

  // During a write: whether every text is one the file may hold
  // (SecurityFields.h); the write fails on the first that is not.
  bool Holds(std::initializer_list<std::pair<SecurityField, std::string_view>> texts) {
    if (!write_error.empty()) return false;
    for (const auto& [field, text] : texts) {
      if (std::optional<std::string> refusal = FieldRefusal(field, text)) {
        write_error = path + ": " + *refusal;
        return false;
      }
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
  if (!connection_.Holds({{SecurityField::User, name}, {SecurityField::Group, group}})) return;
  connection_.Change(kAddUser, {Stored(name), Stored(group)});
}

bool SecurityWriter::RemoveUser(std::string_view name) {
  if (!connection_.Holds({{SecurityField::User, name}})) return false;
  const int removed = connection_.Change(kRemoveUser, {Stored(name)});
  connection_.Change(kRemoveUserGrants, {Stored(name)});
  return removed > 0;
}

namespace {

SecurityField GranteeField(Grantee kind) { return kind == Grantee::User ? SecurityField::User : SecurityField::Group; }

}  // namespace

void SecurityWriter::Grant(std::string_view application, Grantee kind, std::string_view grantee,
                           std::string_view procedure) {
  if (!connection_.Holds({{SecurityField::Application, application},
                          {GranteeField(kind), grantee},
                          {SecurityField::Procedure, procedure}})) {
    return;
  }
  connection_.Change(kGrant, {Stored(application), KindText(kind), Stored(grantee), Stored(procedure)});
}

bool SecurityWriter::Revoke(std::string_view application, Grantee kind, std::string_view grantee,
                            std::string_view procedure) {
  if (!connection_.Holds({{SecurityField::Application, application},
                          {GranteeField(kind), grantee},
                          {SecurityField::Procedure, procedure}})) {
    return false;
  }
  return connection_.Change(kRevoke, {Stored(application), KindText(kind), Stored(grantee), Stored(procedure)}) > 0;
}

void SecurityWriter::SetReadRights(std::string_view application, std::string_view procedure, std::string_view value) {
  if (!connection_.Holds({{SecurityField::Application, application},
                          {SecurityField::Procedure, procedure},
                          {SecurityField::ReadRights, value}})) {
    return;
  }
  connection_.Change(kSetReadRights, {Stored(application), Stored(procedure), AsIs(value.substr(0, 1))});
}

void SecurityWriter::SetControlRights(std::string_view application, std::string_view procedure,
                                      std::string_view control, std::string_view group, std::string_view rights) {
  if (!connection_.Holds({{SecurityField::Application, application},
                          {SecurityField::Procedure, procedure},
                          {SecurityField::Control, control},
                          {SecurityField::Group, group},
                          {SecurityField::ControlRights, rights}})) {
    return;
  }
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

// The schema that kSchema makes, as SQLite lists it.
const std::vector<SchemaObject>& OurSchema() {
  static const std::vector<SchemaObject> schema = [] {
    SecurityConnection memory;
    memory.path = ":memory:";
    std::string error;
    std::optional<std::vector<SchemaObject>> objects;
    if (sqlite3_open_v2(":memory:", &memory.db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        memory.Exec(kSchema, error)) {
      objects = memory.Schema(error);
    }
    return objects.value_or(std::vector<SchemaObject>{});
  }();
  return schema;
}

// What of `file` is not exactly our schema: a table missing, one with other
// columns, keys or checks, or anything of the file's own (a trigger, a view,
// an index, another table); empty when nothing is.
std::string SchemaDifference(const std::vector<SchemaObject>& file) {
  const auto same = [](const SchemaObject& a, const SchemaObject& b) { return a.type == b.type && a.name == b.name; };
  const std::vector<SchemaObject>& ours = OurSchema();
  if (ours.empty()) return "the schema of this program could not be made to compare it with";
  for (const SchemaObject& object : ours) {
    const auto found = std::find_if(file.begin(), file.end(), [&](const SchemaObject& o) { return same(o, object); });
    if (found == file.end()) return "it has no " + object.type + " " + object.name;
    if (found->table != object.table || found->sql != object.sql) {
      return "its " + object.type + " " + object.name + " has other columns, keys or checks than version " +
             std::to_string(kSecuritySchemaVersion) + "'s";
    }
  }
  for (const SchemaObject& object : file) {
    if (std::none_of(ours.begin(), ours.end(), [&](const SchemaObject& o) { return same(o, object); })) {
      return "it holds " + std::string(object.type == "index" ? "an " : "a ") + object.type + " " +
             FilesName(object.name) + " of its own";
    }
  }
  return {};
}

// Whether the file is still of our version and its schema still exactly
// ours (checked again only when its schema cookie moved since the last
// check); the error naming the file when it is not, or could not be read.
// Another program may have changed either since the file was opened.
std::string SchemaStillOurs(SecurityConnection& connection) {
  std::string error;
  const std::optional<std::string> version = connection.One("PRAGMA user_version", {}, error);
  if (!error.empty()) return error;
  if (version != std::to_string(kSecuritySchemaVersion)) {
    return connection.path + ": now holds schema version " + version.value_or("?") + ", this program knows version " +
           std::to_string(kSecuritySchemaVersion) + " only";
  }
  const std::optional<std::string> cookie = connection.One("PRAGMA schema_version", {}, error);
  if (!error.empty() || !cookie) return error.empty() ? connection.Failure("cannot read its schema") : error;
  if (*cookie == connection.schema_checked) return {};
  const std::optional<std::vector<SchemaObject>> schema = connection.Schema(error);
  if (!schema) return error;
  if (const std::string difference = SchemaDifference(*schema); !difference.empty()) {
    return connection.path + ": is not a security database of version " + std::to_string(kSecuritySchemaVersion) +
           " (" + difference + ")";
  }
  connection.schema_checked = *cookie;
  return {};
}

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
  // Before the first statement: the file's own code never runs (see
  // RefuseTheFilesOwnCode), its schema is trusted for nothing, and nothing
  // may write to it but statements.
  sqlite3_set_authorizer(connection->db, RefuseTheFilesOwnCode, nullptr);
  sqlite3_db_config(connection->db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(connection->db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  if (sqlite3_db_readonly(connection->db, "main") == 1) {
    connection->read_only = path + ": is read-only for this user";
  } else if (!FolderWritable(path)) {
    connection->read_only = FolderReadOnly(path);
  }
  // Sorting and the like stay in memory: nothing is written beside the file
  // but its journal.
  if (!connection->Exec("PRAGMA temp_store = MEMORY", error)) return nullptr;

  std::string read_error;
  const std::optional<std::string> version = connection->One("PRAGMA user_version", {}, read_error);
  // Why the file cannot be read as a database at all.
  const auto unreadable = [&connection, &path] {
    if (std::string explained = connection->Explained(sqlite3_extended_errcode(connection->db)); !explained.empty())
      return explained;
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
  // The schema and its cookie in one read, so that the cookie is that of the
  // schema compared.
  if (!connection->Exec("BEGIN", error)) return nullptr;
  error = SchemaStillOurs(*connection);
  connection->Exec("COMMIT", read_error);
  if (!error.empty()) {
    error += "; the file was left as it is";
    return nullptr;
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
bool SecurityDatabase::ReadOnly() const { return !connection_->read_only.empty(); }
const std::string& SecurityDatabase::ReadOnlyReason() const { return connection_->read_only; }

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

std::string SecurityDatabase::Write(const std::function<void(SecurityWriter&)>& edits,
                                    std::chrono::milliseconds* waited) {
  using Clock = std::chrono::steady_clock;
  std::lock_guard lock(connection_->mutex);
  Clock::duration locking{};  // taking the write lock, tries again included
  const auto done = [&](std::string error) {
    if (waited != nullptr) *waited = std::chrono::duration_cast<std::chrono::milliseconds>(locking);
    return error;
  };
  if (!connection_->read_only.empty()) return done(connection_->read_only);
  std::string error;
  // Whether the file was busy and the suite's end cut the wait for it short.
  bool cut_short = false;
  for (int attempt = 0; attempt < kBusyTries && !cut_short; ++attempt) {
    std::string ignored;
    error.clear();
    // IMMEDIATE takes the write lock at once, waiting for it with the busy
    // handler, so that two writers queue instead of both failing at COMMIT.
    const Clock::time_point asked = Clock::now();
    if (!connection_->Exec("BEGIN IMMEDIATE", error)) {
      if (Busy(sqlite3_extended_errcode(connection_->db))) {
        cut_short = !PauseForLock(kBusyPause);
        locking += Clock::now() - asked;
        continue;
      }
      return done(error);
    }
    locking += Clock::now() - asked;
    // The write lock is held from here: what is checked stays true until
    // the commit. A schema changed since it was opened is written nothing.
    if (std::string changed = SchemaStillOurs(*connection_); !changed.empty()) {
      connection_->Exec("ROLLBACK", ignored);
      return done(changed);
    }
    connection_->write_error.clear();
    SecurityWriter writer(*connection_);
    edits(writer);
    if (!connection_->write_error.empty()) {
      error = connection_->write_error;
      const bool busy = Busy(sqlite3_extended_errcode(connection_->db));
      connection_->Exec("ROLLBACK", ignored);
      if (!busy) return done(error);
      cut_short = LockWaitsCut();
      continue;
    }
    if (connection_->Exec("COMMIT", error)) return done({});
    const bool busy = Busy(sqlite3_extended_errcode(connection_->db));
    connection_->Exec("ROLLBACK", ignored);
    if (!busy) return done(error);
    cut_short = !PauseForLock(kBusyPause);
  }
  if (cut_short) {
    return done(connection_->path + ": another program held the file's lock as the suite ended; nothing was written");
  }
  return done(connection_->path + ": another program kept it locked for " +
              Seconds(std::chrono::duration_cast<std::chrono::milliseconds>(locking)));
}

}  // namespace kvb40
