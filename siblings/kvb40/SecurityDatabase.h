#pragma once
// The security database behind the system services: users and their groups,
// grants of procedures to users or groups per application, the read-rights
// character of each procedure and the two-character rights of single
// controls per group, in one SQLite file (its schema: SchemaSql()). Texts
// are ISO 8859-1 here and UTF-8 in the file. Names, groups, applications,
// procedures and controls are stored and compared as the access keys are
// (Key(): without trailing blanks, in upper case), so that "ana " and "ANA"
// are one user.
//
// Only Create() makes a file; Open() refuses a missing file, one that is not
// an SQLite database, one of another schema version (PRAGMA user_version),
// one whose schema is not exactly SchemaSql()'s (the same tables, columns,
// keys and checks, and no trigger, view, index or table of the file's own)
// and a corrupt one, each with an error naming the file, and never changes
// it. The file's own code never runs: Write() checks the version and the
// schema again under its lock, writing nothing to a file changed meanwhile,
// and a trigger or a view planted meanwhile fails the statement that would
// run it. A
// file that the process may not write is opened read-only: it answers every
// question and refuses every write, and so does one whose folder it may
// not write, where a write makes SQLite's journal; ReadOnlyReason() says
// which. Errors say what is wrong in words a person can act on (a file
// moved away, a folder that may not be written, a journal that a stopped
// write left and only a user who may write the file can roll back, a lock
// another program kept), never only SQLite's own.
//
// Every statement is prepared once and run with its values bound. A write
// runs in one transaction (BEGIN IMMEDIATE) that waits for another process's
// lock and is tried again while the file stays busy, so that two processes
// writing at once both land; for the same row the later write wins. Nothing
// is written but the file and SQLite's rollback journal beside it.
//
// Not built where SQLite is not (the Windows build): there Available() is
// false and Open() and Create() say so. One object serialises its
// connection, so any thread may call it.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "siblings/kvb40/Export.h"

namespace kvb40 {

// The open file and its prepared statements (SecurityDatabase.cpp).
struct SecurityConnection;

inline constexpr int kSecuritySchemaVersion = 1;
// A grant of this procedure key grants every procedure of its application.
inline constexpr const char* kEveryProcedure = "*";

enum class Grantee { User, Group };

struct KVB40_API SecurityUser {
  std::string name, group;
};
struct KVB40_API SecurityGrant {
  std::string application;
  Grantee kind = Grantee::User;
  std::string grantee, procedure;
};
struct KVB40_API SecurityReadRights {
  std::string application, procedure, value;
};
struct KVB40_API SecurityControlRights {
  std::string application, procedure, control, group, rights;
};
// Everything the database holds, each list in the order of its keys.
struct KVB40_API SecurityContents {
  std::vector<SecurityUser> users;
  std::vector<SecurityGrant> grants;
  std::vector<SecurityReadRights> read_rights;
  std::vector<SecurityControlRights> controls;
};

// The writes of one transaction. Each call is one bound statement; after the
// first failure the rest do nothing and the transaction is rolled back.
class KVB40_API SecurityWriter {
 public:
  // Adds the user, or moves an existing one to `group`.
  void AddUser(std::string_view name, std::string_view group);
  // False when there was no such user. The user's own grants go too.
  bool RemoveUser(std::string_view name);
  void Grant(std::string_view application, Grantee kind, std::string_view grantee, std::string_view procedure);
  // False when there was no such grant.
  bool Revoke(std::string_view application, Grantee kind, std::string_view grantee, std::string_view procedure);
  void SetReadRights(std::string_view application, std::string_view procedure, std::string_view value);
  // The two characters, blank-padded; two blanks remove the row (the
  // control is then as if it had no rights).
  void SetControlRights(std::string_view application, std::string_view procedure, std::string_view control,
                        std::string_view group, std::string_view rights);
  // What LEERSPR would answer now, inside the transaction; nullopt for none.
  std::optional<std::string> ReadRights(std::string_view application, std::string_view procedure);

 private:
  friend class SecurityDatabase;
  explicit SecurityWriter(SecurityConnection& connection) : connection_(connection) {}
  SecurityConnection& connection_;
};

class KVB40_API SecurityDatabase {
 public:
  ~SecurityDatabase();
  SecurityDatabase(const SecurityDatabase&) = delete;
  SecurityDatabase& operator=(const SecurityDatabase&) = delete;

  // Whether this build has the database at all.
  static bool Available();
  // The schema the file holds, as the SQL that makes it.
  static std::string SchemaSql();
  // An existing file of this schema; nullptr with `error` otherwise.
  static std::unique_ptr<SecurityDatabase> Open(const std::string& path, std::string& error);
  // As Open, and a missing file (or an empty one) is made with the schema.
  static std::unique_ptr<SecurityDatabase> Create(const std::string& path, std::string& error);

  const std::string& Path() const;
  bool ReadOnly() const;
  // Why the file cannot be written here, naming it; empty when it can.
  const std::string& ReadOnlyReason() const;

  // Reads. Each gives its answer, or sets `error` (and answers as if nothing
  // were stored) when the file could not be read.
  // Whether the user, or the user's group, holds a grant of the procedure
  // (or of every procedure) in the application; false for an unknown user.
  bool Granted(std::string_view user, std::string_view application, std::string_view procedure, std::string& error);
  std::optional<std::string> GroupOf(std::string_view user, std::string& error);
  std::optional<std::string> ReadRights(std::string_view application, std::string_view procedure, std::string& error);
  std::optional<std::string> ControlRights(std::string_view application, std::string_view procedure,
                                           std::string_view control, std::string_view group, std::string& error);
  std::optional<SecurityContents> Contents(std::string& error);

  // Runs `edits` in one transaction and commits; the error when it could not
  // (a read-only file, a lock that stayed busy, a failed statement, a file
  // no longer of this schema), after which nothing of it was written.
  // `edits` may run more than once, when the file was busy; only its last
  // run counts. `waited`, when given, is told how long taking the file's
  // write lock took: next to nothing unless another process held it.
  std::string Write(const std::function<void(SecurityWriter&)>& edits, std::chrono::milliseconds* waited = nullptr);

 private:
  explicit SecurityDatabase(std::unique_ptr<SecurityConnection> connection);
  std::unique_ptr<SecurityConnection> connection_;
};

}  // namespace kvb40
