// The security store in an SQLite file. Only this file knows SQLite.

#include "siblings/kvb40/SecurityDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "runtime/text/Latin1.h"
#include "runtime/text/Utf8.h"
#include "siblings/kvb40/LinkPool.h"
#include "siblings/kvb40/LockWaits.h"
#include "siblings/kvb40/SecuritySchema.h"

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
// The connections of one file, at most: more callers at once wait for one.
constexpr std::size_t kConnections = 8;
constexpr std::chrono::seconds kConnectionWait(10);

// The file's schema: the tables of every store, each keeping its rows in its
// key (WITHOUT ROWID), and the version in the file's header.
std::string Schema() {
  std::string sql;
  for (const SchemaTable& table : kSchemaTables) sql += CreateTable(table, " WITHOUT ROWID") + ";\n";
  return sql + "PRAGMA user_version = " + std::to_string(kSecuritySchemaVersion) + ";\n";
}

// Every statement of the file, by what it does: each connection prepares
// each once and keeps it under this name.
enum class Query : std::size_t {
  Rights,
  GroupOf,
  ControlRightsOf,
  ReadRights,
  Changes,  // the changes' own (StoreChange), from here on
  AnyRow = Changes + kStoreChanges,
  ListUsers,
  ListGrants,
  ListReadRights,
  ListControls,
  UserVersion,
  SchemaCookie,
  SchemaObjects,
  ObjectCount,
  QuickCheck,
  Count
};

constexpr std::array<const char*, static_cast<std::size_t>(Query::Count)> kSql = {
    // Rights: one row for the user, one for each procedure granted to the
    // user or the user's group, one for each read right of the application,
    // one for each control right of the user's group and of ?3.
    "SELECT 'user', group_code, '', '', '' FROM users WHERE name = ?1"
    " UNION ALL SELECT 'grant', g.procedure_key, '', '', '' FROM users AS u JOIN grants AS g"
    " ON g.application = ?2 AND ((g.grantee_kind = 'user' AND g.grantee = u.name)"
    " OR (g.grantee_kind = 'group' AND g.grantee = u.group_code)) WHERE u.name = ?1"
    " UNION ALL SELECT 'read', procedure_key, value, '', '' FROM read_rights WHERE application = ?2"
    " UNION ALL SELECT 'control', procedure_key, control, group_code, rights FROM control_rights"
    " WHERE application = ?2 AND (group_code = ?3 OR group_code IN (SELECT group_code FROM users WHERE name = ?1))",
    "SELECT group_code FROM users WHERE name = ?1",
    "SELECT control, rights FROM control_rights WHERE application = ?1 AND procedure_key = ?2 AND group_code = ?3",
    "SELECT value FROM read_rights WHERE application = ?1 AND procedure_key = ?2",
    "INSERT INTO users (name, group_code) VALUES (?1, ?2) ON CONFLICT (name) DO UPDATE SET group_code = ?2",
    "DELETE FROM users WHERE name = ?1",
    "DELETE FROM grants WHERE grantee_kind = 'user' AND grantee = ?1",
    "INSERT OR IGNORE INTO grants (application, grantee_kind, grantee, procedure_key) VALUES (?1, ?2, ?3, ?4)",
    "DELETE FROM grants WHERE application = ?1 AND grantee_kind = ?2 AND grantee = ?3 AND procedure_key = ?4",
    "INSERT INTO read_rights (application, procedure_key, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (application, procedure_key) DO UPDATE SET value = ?3",
    "INSERT INTO control_rights (application, procedure_key, control, group_code, rights)"
    " VALUES (?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT (application, procedure_key, control, group_code) DO UPDATE SET rights = ?5",
    "DELETE FROM control_rights WHERE application = ?1 AND procedure_key = ?2 AND control = ?3 AND group_code = ?4",
    "DELETE FROM users",
    "DELETE FROM grants",
    "DELETE FROM read_rights",
    "DELETE FROM control_rights",
    "SELECT EXISTS (SELECT 1 FROM users) OR EXISTS (SELECT 1 FROM grants) OR EXISTS (SELECT 1 FROM read_rights)"
    " OR EXISTS (SELECT 1 FROM control_rights)",
    "SELECT name, group_code FROM users ORDER BY name",
    "SELECT application, grantee_kind, grantee, procedure_key FROM grants"
    " ORDER BY application, grantee_kind DESC, grantee, procedure_key",
    "SELECT application, procedure_key, value FROM read_rights ORDER BY application, procedure_key",
    "SELECT application, procedure_key, control, group_code, rights FROM control_rights"
    " ORDER BY application, procedure_key, control, group_code",
    "PRAGMA user_version",
    "PRAGMA schema_version",
    "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name",
    "SELECT count(*) FROM sqlite_schema",
    "PRAGMA quick_check",
};

// Extended result codes are switched on, so the low byte has to be compared: SQLITE_BUSY_SNAPSHOT
// is 517, and 517 & 0xFF is 5, SQLITE_BUSY.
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

// A path of UTF-8, as the file system takes it: on Windows its wide name,
// never the code page's reading of the bytes.
std::filesystem::path FileSystemPath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The folder a file is in, as a message names it (UTF-8).
std::string FolderOf(const std::string& path) {
  const std::u8string folder = FileSystemPath(path).parent_path().u8string();
  return folder.empty() ? std::string(".") : std::string(folder.begin(), folder.end());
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

std::string MovedAway(const std::string& path) {
  return path +
         ": is no longer the file that was opened: it was moved, removed or replaced since (start again to use the "
         "file that is there now)";
}

std::string Seconds(std::chrono::milliseconds time) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(time.count()) / 1000.0);
  return text;
}

// Which file a path names now, so that a connection opened later is to the
// file the store was opened with. Windows keeps a file SQLite has open from
// being moved or removed, so the path names it as long as the store is open.
struct FileIdentity {
  unsigned long long device = 0, inode = 0;
  bool known = false;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const std::string& path) {
  FileIdentity identity;
#if !defined(_WIN32)
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    identity = {static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino), true};
  }
#else
  (void)path;
#endif
  return identity;
}

std::string Text(sqlite3_stmt* statement, int column) {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return std::string(bytes == nullptr ? "" : bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

std::string Latin1(sqlite3_stmt* statement, int column) { return runtime::Utf8ToLatin1(Text(statement, column)).text; }

// SQLite's busy handler, `calls` the times it was called for this lock
// before: waits for another process's lock in short steps, up to kBusyWait,
// and gives up as soon as the suite ends (LockWaits.h).
int WaitForLock(void*, int calls) {
  if (calls * kLockStep >= kBusyWait) return 0;
  return PauseForLock(kLockStep) ? 1 : 0;
}

}  // namespace

// One connection to the file and its prepared statements; one caller at a
// time (LinkPool.h).
struct SecurityConnection {
  std::string path;
  sqlite3* db = nullptr;
  std::array<sqlite3_stmt*, static_cast<std::size_t>(Query::Count)> statements{};
  // PRAGMA schema_version when the schema was last found to be ours.
  std::string schema_checked;

  SecurityConnection() = default;
  SecurityConnection(const SecurityConnection&) = delete;
  SecurityConnection& operator=(const SecurityConnection&) = delete;
  ~SecurityConnection() {
    for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
    if (db != nullptr) sqlite3_close(db);
  }

  // What a failure of SQLite's means, in words a person can act on, for the
  // failures whose own words ("attempt to write a readonly database") do not
  // say what to do; empty for the others.
  std::string Explained(int code) const {
    switch (code) {
      case SQLITE_READONLY_DBMOVED: return MovedAway(path);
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

  // The statement of `query`, prepared once, reset and with its old values
  // cleared; nullptr with `error` when it cannot be prepared.
  sqlite3_stmt* Prepared(Query query, std::string& error) {
    sqlite3_stmt*& statement = statements[static_cast<std::size_t>(query)];
    if (statement == nullptr) {
      if (sqlite3_prepare_v3(db, kSql[static_cast<std::size_t>(query)], -1, SQLITE_PREPARE_PERSISTENT, &statement,
                             nullptr) != SQLITE_OK) {
        statement = nullptr;
        error = Failure("cannot prepare a query");
        return nullptr;
      }
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return statement;
  }

  // Runs `query` with `values` bound in order (?1, ?2 ...), handing each row
  // to `row`. Waits for and tries again past a busy file; false with `error`.
  bool Run(Query query, const std::vector<std::string>& values, const std::function<void(sqlite3_stmt*)>& row,
           std::string& error) {
    for (int attempt = 0;; ++attempt) {
      sqlite3_stmt* statement = Prepared(query, error);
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

  std::optional<std::string> One(Query query, const std::vector<std::string>& values, std::string& error) {
    std::optional<std::string> value;
    Run(
        query, values,
        [&value](sqlite3_stmt* statement) {
          if (!value) value = Latin1(statement, 0);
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
    const bool read = Run(
        Query::SchemaObjects, {},
        [&](sqlite3_stmt* statement) {
          objects.push_back({Text(statement, 0), Text(statement, 1), Text(statement, 2), OneBlank(Text(statement, 3))});
        },
        error);
    if (!read) return std::nullopt;
    return objects;
  }
};

namespace {

// The writes of one transaction on one connection.
class FileTransaction final : public StoreTransaction {
 public:
  explicit FileTransaction(SecurityConnection& connection) : connection_(connection) {}

  const std::string& Name() const override { return connection_.path; }
  int Change(StoreChange change, std::vector<std::string> values) override {
    return Change(QueryOfChange(Query::Changes, change), values);
  }
  std::optional<std::string> ReadRights(const std::string& application, const std::string& procedure) override {
    if (Failed()) return std::nullopt;
    std::string error;
    std::optional<std::string> value;
    connection_.Run(
        Query::ReadRights, {application, procedure},
        [&value](sqlite3_stmt* statement) {
          if (!value) value = Text(statement, 0);
        },
        error);
    if (!error.empty()) Fail(error);
    return value;
  }
  bool Empty() override {
    if (Failed()) return false;
    std::string error;
    const std::optional<std::string> any = connection_.One(Query::AnyRow, {}, error);
    if (!error.empty()) Fail(error);
    return any == "0";
  }

 private:
  // Runs a statement unless an earlier one failed; the number of rows it
  // changed.
  int Change(Query query, const std::vector<std::string>& values) {
    if (Failed()) return 0;
    std::string error;
    if (!connection_.Run(query, values, {}, error)) {
      Fail(error);
      return 0;
    }
    return sqlite3_changes(connection_.db);
  }

  SecurityConnection& connection_;
};

// The schema that Schema() makes, as SQLite lists it.
const std::vector<SchemaObject>& OurSchema() {
  static const std::vector<SchemaObject> schema = [] {
    SecurityConnection memory;
    memory.path = ":memory:";
    std::string error;
    std::optional<std::vector<SchemaObject>> objects;
    if (sqlite3_open_v2(":memory:", &memory.db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        memory.Exec(Schema().c_str(), error)) {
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
  const std::optional<std::string> version = connection.One(Query::UserVersion, {}, error);
  if (!error.empty()) return error;
  if (version != std::to_string(kSecuritySchemaVersion)) {
    return connection.path + ": now holds schema version " + version.value_or("?") + ", this program knows version " +
           std::to_string(kSecuritySchemaVersion) + " only";
  }
  const std::optional<std::string> cookie = connection.One(Query::SchemaCookie, {}, error);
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

// A connection to the file at `path` as every one is set up; nullptr with
// `error`.
std::unique_ptr<SecurityConnection> Attach(const std::string& path, int flags, std::string& error) {
  auto connection = std::make_unique<SecurityConnection>();
  connection->path = path;
  const int opened = sqlite3_open_v2(path.c_str(), &connection->db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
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
  // Sorting and the like stay in memory: nothing is written beside the file
  // but its journal.
  if (!connection->Exec("PRAGMA temp_store = MEMORY", error)) return nullptr;
  return connection;
}

class FileStore final : public SecurityStore {
 public:
  FileStore(std::string path, std::string read_only, FileIdentity identity, std::unique_ptr<SecurityConnection> first)
      : path_(std::move(path)),
        read_only_(std::move(read_only)),
        identity_(identity),
        pool_(kConnections, [this](std::string& error) { return Connect(error); }) {
    pool_.Adopt(std::move(first));
  }

  const std::string& Name() const override { return path_; }
  Storage Storing() const override { return read_only_.empty() ? Storage::Database : Storage::ReadOnly; }
  const std::string& ReadOnlyReason() const override { return read_only_; }

  std::shared_ptr<const TreeRights> Rights(std::string_view user, std::string_view application, std::string_view group,
                                           std::string& error) override {
    StoredRights rows;
    rows.user = StoredKey(user);
    rows.application = StoredKey(application);
    rows.asked_group = StoredKey(group);
    const bool read = Read(
        Query::Rights, {rows.user, rows.application, rows.asked_group},
        [&rows](sqlite3_stmt* s) {
          const std::string kind = Text(s, 0);
          if (kind == "user") {
            rows.group = Text(s, 1);
          } else if (kind == "grant") {
            rows.granted.push_back(Text(s, 1));
          } else if (kind == "read") {
            rows.read_rights[Text(s, 1)] = Text(s, 2);
          } else {
            rows.controls[{Text(s, 1), Text(s, 2), Text(s, 3)}] = Text(s, 4);
          }
        },
        error);
    if (!read) return nullptr;
    return RightsOf(std::move(rows));
  }

  std::optional<std::string> GroupOf(std::string_view user, std::string& error) override {
    std::optional<std::string> group;
    const bool read = Read(
        Query::GroupOf, {StoredKey(user)},
        [&group](sqlite3_stmt* s) {
          if (!group) group = Latin1(s, 0);
        },
        error);
    if (!read) return std::nullopt;
    return group;
  }

  std::optional<std::map<std::string, std::string>> ControlRightsOf(std::string_view application,
                                                                    std::string_view procedure, std::string_view group,
                                                                    std::string& error) override {
    std::map<std::string, std::string> rights;
    const bool read = Read(
        Query::ControlRightsOf, {StoredKey(application), StoredKey(procedure), StoredKey(group)},
        [&rights](sqlite3_stmt* s) { rights[Latin1(s, 0)] = Latin1(s, 1); }, error);
    if (!read) return std::nullopt;
    return rights;
  }

  std::optional<SecurityContents> Contents(std::string& error) override {
    auto connection = pool_.Take(error, kConnectionWait);
    if (!connection) return std::nullopt;
    SecurityContents contents;
    // One read transaction, so that the lists agree with each other.
    if (!(*connection)->Exec("BEGIN", error)) return std::nullopt;
    const bool read =
        (*connection)
            ->Run(
                Query::ListUsers, {},
                [&](sqlite3_stmt* s) {
                  contents.users.push_back({Latin1(s, 0), Latin1(s, 1)});
                },
                error) &&
        (*connection)
            ->Run(
                Query::ListGrants, {},
                [&](sqlite3_stmt* s) {
                  contents.grants.push_back({Latin1(s, 0), Latin1(s, 1) == "user" ? Grantee::User : Grantee::Group,
                                             Latin1(s, 2), Latin1(s, 3)});
                },
                error) &&
        (*connection)
            ->Run(
                Query::ListReadRights, {},
                [&](sqlite3_stmt* s) {
                  contents.read_rights.push_back({Latin1(s, 0), Latin1(s, 1), Latin1(s, 2)});
                },
                error) &&
        (*connection)
            ->Run(
                Query::ListControls, {},
                [&](sqlite3_stmt* s) {
                  contents.controls.push_back({Latin1(s, 0), Latin1(s, 1), Latin1(s, 2), Latin1(s, 3), Latin1(s, 4)});
                },
                error);
    std::string ignored;
    (*connection)->Exec("COMMIT", ignored);
    if (!read) {
      connection->Drop();
      return std::nullopt;
    }
    return contents;
  }

 protected:
  std::string Transact(const std::function<void(SecurityWriter&)>& edits, std::chrono::milliseconds* waited) override {
    if (waited != nullptr) *waited = std::chrono::milliseconds(0);
    if (!read_only_.empty()) return read_only_;
    std::string error;
    auto lease = pool_.Take(error, kConnectionWait);
    if (!lease) return path_ + ": " + error;
    error = Transact(**lease, edits, waited);
    // The connection that failed is closed, as one that failed to read.
    if (!error.empty()) lease->Drop();
    return error;
  }

 private:
  // The write loop on one connection.
  std::string Transact(SecurityConnection& connection, const std::function<void(SecurityWriter&)>& edits,
                       std::chrono::milliseconds* waited) {
    using Clock = std::chrono::steady_clock;
    Clock::duration locking{};  // taking the write lock, tries again included
    const auto done = [&](std::string error) {
      if (waited != nullptr) *waited = std::chrono::duration_cast<std::chrono::milliseconds>(locking);
      return error;
    };
    std::string error;
    // Whether the file was busy and the suite's end cut the wait for it short.
    bool cut_short = false;
    for (int attempt = 0; attempt < kBusyTries && !cut_short; ++attempt) {
      std::string ignored;
      error.clear();
      // IMMEDIATE takes the write lock at once, waiting for it with the busy
      // handler, so that two writers queue instead of both failing at COMMIT.
      const Clock::time_point asked = Clock::now();
      if (!connection.Exec("BEGIN IMMEDIATE", error)) {
        if (Busy(sqlite3_extended_errcode(connection.db))) {
          cut_short = !PauseForLock(kBusyPause);
          locking += Clock::now() - asked;
          continue;
        }
        return done(error);
      }
      locking += Clock::now() - asked;
      // The write lock is held from here: what is checked stays true until
      // the commit. A schema changed since it was opened is written nothing.
      if (std::string changed = SchemaStillOurs(connection); !changed.empty()) {
        connection.Exec("ROLLBACK", ignored);
        return done(changed);
      }
      FileTransaction transaction(connection);
      SecurityWriter writer(transaction);
      try {
        edits(writer);
      } catch (...) {
        // The caller hears of it; the file keeps nothing of it, and no
        // transaction stays open to hold the lock.
        connection.Exec("ROLLBACK", ignored);
        throw;
      }
      if (transaction.Failed()) {
        error = transaction.Error();
        const bool busy = Busy(sqlite3_extended_errcode(connection.db));
        connection.Exec("ROLLBACK", ignored);
        if (!busy) return done(error);
        cut_short = LockWaitsCut();
        continue;
      }
      if (connection.Exec("COMMIT", error)) return done({});
      const bool busy = Busy(sqlite3_extended_errcode(connection.db));
      connection.Exec("ROLLBACK", ignored);
      if (!busy) return done(error);
      cut_short = !PauseForLock(kBusyPause);
    }
    if (cut_short)
      return done(path_ + ": another program held the file's lock as the suite ended; nothing was written");
    return done(path_ + ": another program kept it locked for " +
                Seconds(std::chrono::duration_cast<std::chrono::milliseconds>(locking)));
  }

  // Another connection to the file the store was opened with.
  std::unique_ptr<SecurityConnection> Connect(std::string& error) {
    if (IdentityOf(path_) != identity_) {
      error = MovedAway(path_);
      return nullptr;
    }
    // A file this user may not write opens read-only, as the first did.
    auto connection = Attach(path_, SQLITE_OPEN_READWRITE, error);
    if (connection && IdentityOf(path_) != identity_) {
      error = MovedAway(path_);
      return nullptr;
    }
    return connection;
  }

  // One statement on a connection of its own. A connection that failed is
  // closed: SQLite keeps the schema it read (none, from a file emptied
  // meanwhile) until a statement runs, which none can then be prepared to do.
  bool Read(Query query, const std::vector<std::string>& values, const std::function<void(sqlite3_stmt*)>& row,
            std::string& error) {
    auto connection = pool_.Take(error, kConnectionWait);
    if (!connection) {
      if (error.rfind(path_, 0) != 0) error = path_ + ": " + error;
      return false;
    }
    if ((*connection)->Run(query, values, row, error)) return true;
    connection->Drop();
    return false;
  }

  const std::string path_;
  const std::string read_only_;  // why the file cannot be written here; empty: it can
  const FileIdentity identity_;
  LinkPool<SecurityConnection> pool_;
};

}  // namespace

std::string FileSchemaSql() { return Schema(); }

std::shared_ptr<SecurityStore> OpenFileStore(const StoreLocator& locator, Making making, std::string& error) {
  const std::string& path = locator.Path();
  if (path.empty()) {
    error = "no security database was named";
    return nullptr;
  }
  std::error_code status_error;
  const std::filesystem::file_status status = std::filesystem::status(FileSystemPath(path), status_error);
  const bool exists = std::filesystem::exists(status);
  if (!exists && making == Making::No) {
    error = path + ": no such security database (tavrix-suite security --db " + path + " ... makes one)";
    return nullptr;
  }
  if (exists && !std::filesystem::is_regular_file(status)) {
    error = path + ": is not a file";
    return nullptr;
  }
  auto connection = Attach(path, SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE), error);
  if (!connection) return nullptr;
  std::string read_only;
  if (sqlite3_db_readonly(connection->db, "main") == 1) {
    read_only = path + ": is read-only for this user";
  } else if (!FolderWritable(path)) {
    read_only = FolderReadOnly(path);
  }

  std::string read_error;
  const std::optional<std::string> version = connection->One(Query::UserVersion, {}, read_error);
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
  const std::optional<std::string> objects = connection->One(Query::ObjectCount, {}, read_error);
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
    std::string schema = "BEGIN IMMEDIATE;\n" + Schema() + "COMMIT;\n";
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
  const std::optional<std::string> check = connection->One(Query::QuickCheck, {}, read_error);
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
  return std::make_shared<FileStore>(path, std::move(read_only), IdentityOf(path), std::move(connection));
}

}  // namespace kvb40
