#pragma once
// The security store behind the system services: users and their groups,
// grants of procedures to users or groups per application, the read-rights
// character of each procedure and the two-character rights of single
// controls per group. One interface with three implementations, chosen at
// run time: the options' answers (AnswerStore.h), an SQLite file
// (SecurityDatabase.h) and a database server reached through ODBC
// (ServerStore.h). The services, the security definition and the `security`
// subcommand see only this interface.
//
// The rules of what is stored live here, above every backend's SQL:
// names, groups, applications, procedures and controls are stored and
// compared in the form of the access keys (Key(): without trailing blanks, in
// upper case), so that "ana " and "ANA" are one user; every text keeps the
// rule of SecurityFields.h, or its whole write is refused; a user removed
// takes the user's own grants along; a control's rights of two blanks are no
// row at all. Texts are ISO 8859-1 here and UTF-8 in every store.
//
// A tree asks a store once when it opens (Rights(): one statement, however
// many entries and controls the tree has) and answers every question of
// that tree from what it read. Every store may be used from any thread: a
// store hands each caller a connection of its own, so that one slow answer
// never holds the others.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "siblings/kvb40/Export.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/kvb40/SecurityFields.h"
#include "siblings/kvb40/StoreLocator.h"

namespace kvb40 {

inline constexpr int kSecuritySchemaVersion = 1;
// A grant of this procedure key grants every procedure of its application.
inline constexpr const char* kEveryProcedure = "*";

enum class Grantee { User, Group };

struct KVB40_API SecurityUser {
  std::string name, group;
  bool operator==(const SecurityUser&) const = default;
};
struct KVB40_API SecurityGrant {
  std::string application;
  Grantee kind = Grantee::User;
  std::string grantee, procedure;
  bool operator==(const SecurityGrant&) const = default;
};
struct KVB40_API SecurityReadRights {
  std::string application, procedure, value;
  bool operator==(const SecurityReadRights&) const = default;
};
struct KVB40_API SecurityControlRights {
  std::string application, procedure, control, group, rights;
  bool operator==(const SecurityControlRights&) const = default;
};
// Everything a store holds, each list in the order of its keys (byte order
// of the stored UTF-8, the same in every store).
struct KVB40_API SecurityContents {
  std::vector<SecurityUser> users;
  std::vector<SecurityGrant> grants;
  std::vector<SecurityReadRights> read_rights;
  std::vector<SecurityControlRights> controls;
  bool Empty() const { return users.empty() && grants.empty() && read_rights.empty() && controls.empty(); }
  bool operator==(const SecurityContents&) const = default;
};

// The key form of a text as a store keeps it: Key(), in UTF-8.
KVB40_API std::string StoredKey(std::string_view latin1);
// A text kept as it is (a rights character may be a small letter), in UTF-8.
KVB40_API std::string StoredText(std::string_view latin1);
// "user" or "group", as the grants' grantee_kind holds it.
KVB40_API const char* GranteeKindText(Grantee kind);

// What a store read for one user in one application at once: the rows that
// answer every question of one tree.
struct KVB40_API StoredRights {
  std::string user, application;     // key form, as asked
  std::optional<std::string> group;  // the user's group; nullopt: the user is not in the store
  std::string asked_group;           // key form: a group whose control rights were read besides the user's
  std::vector<std::string> granted;  // procedure keys granted to the user or the user's group ("*" among them)
  std::map<std::string, std::string> read_rights;  // procedure key -> value
  struct Control {
    std::string procedure, control, group;
    auto operator<=>(const Control&) const = default;
  };
  std::map<Control, std::string> controls;  // of the user's group and of asked_group
};

// Why a tree's rights refuse a procedure.
struct KVB40_API Refusal {
  RefusalCause cause = RefusalCause::NotGranted;
  std::string group;  // NotGranted: the user's group in the store
};

// What the services answer one tree, as a store read it when the tree
// opened. Immutable; any thread.
class KVB40_API TreeRights {
 public:
  virtual ~TreeRights();
  // Whether these rights answer for that user (nullopt: whoever they were
  // read for), application and group (nullopt: no group): a store's rights
  // were read for one user and application, and hold the control rights of
  // the groups read.
  virtual bool Cover(std::optional<std::string_view> user, std::string_view application,
                     std::optional<std::string_view> group) const = 0;
  // Why the procedure is refused; nullopt when it is granted.
  virtual std::optional<Refusal> Refuses(std::string_view procedure) const = 0;
  // What LEERSPR answers.
  virtual std::string ReadRights(std::string_view procedure) const = 0;
  // What LEERSCC answers: two characters, blank-padded.
  virtual std::string ControlRights(std::string_view procedure, std::string_view control,
                                    std::string_view group) const = 0;
};

// The rights of one tree from a store's rows.
KVB40_API std::shared_ptr<const TreeRights> RightsOf(StoredRights rows);

// The changes a write transaction makes, each one bound statement of every
// backend, with these values in this order:
enum class StoreChange : std::size_t {
  PutUser,              // name, group
  DeleteUser,           // name
  DeleteGrantsOfUser,   // name
  PutGrant,             // application, grantee kind, grantee, procedure
  DeleteGrant,          // application, grantee kind, grantee, procedure
  PutReadRights,        // application, procedure, value
  PutControlRights,     // application, procedure, control, group, rights
  DeleteControlRights,  // application, procedure, control, group
  DeleteUsers,          // every row of each table
  DeleteGrants,
  DeleteReadRights,
  DeleteControls,
};
inline constexpr std::size_t kStoreChanges = static_cast<std::size_t>(StoreChange::DeleteControls) + 1;

// A backend's statements by what they do: those of the changes stand in its
// list from `first` on, in the order above.
template <typename Query>
constexpr Query QueryOfChange(Query first, StoreChange change) {
  return static_cast<Query>(static_cast<std::size_t>(first) + static_cast<std::size_t>(change));
}

// What a backend does inside one write transaction, on texts already in the
// stored form. Each call is one bound statement. The first failure is kept
// (Fail); after it every call does nothing and the transaction is rolled
// back.
class KVB40_API StoreTransaction {
 public:
  virtual ~StoreTransaction();
  // The store as messages name it.
  virtual const std::string& Name() const = 0;
  // Makes `change` with `values`: the number of rows it changed, 0 after a
  // failure.
  virtual int Change(StoreChange change, std::vector<std::string> values) = 0;
  virtual std::optional<std::string> ReadRights(const std::string& application, const std::string& procedure) = 0;
  // Whether the store holds no row at all.
  virtual bool Empty() = 0;

  int PutUser(const std::string& name, const std::string& group) { return Change(StoreChange::PutUser, {name, group}); }
  int DeleteUser(const std::string& name) { return Change(StoreChange::DeleteUser, {name}); }
  int DeleteGrantsOfUser(const std::string& name) { return Change(StoreChange::DeleteGrantsOfUser, {name}); }
  int PutGrant(const std::string& application, const char* kind, const std::string& grantee,
               const std::string& procedure) {
    return Change(StoreChange::PutGrant, {application, kind, grantee, procedure});
  }
  int DeleteGrant(const std::string& application, const char* kind, const std::string& grantee,
                  const std::string& procedure) {
    return Change(StoreChange::DeleteGrant, {application, kind, grantee, procedure});
  }
  int PutReadRights(const std::string& application, const std::string& procedure, const std::string& value) {
    return Change(StoreChange::PutReadRights, {application, procedure, value});
  }
  int PutControlRights(const std::string& application, const std::string& procedure, const std::string& control,
                       const std::string& group, const std::string& rights) {
    return Change(StoreChange::PutControlRights, {application, procedure, control, group, rights});
  }
  int DeleteControlRights(const std::string& application, const std::string& procedure, const std::string& control,
                          const std::string& group) {
    return Change(StoreChange::DeleteControlRights, {application, procedure, control, group});
  }
  // Every row of every table gone.
  int DeleteEverything() {
    int removed = 0;
    for (StoreChange change : {StoreChange::DeleteUsers, StoreChange::DeleteGrants, StoreChange::DeleteReadRights,
                               StoreChange::DeleteControls}) {
      removed += Change(change, {});
    }
    return removed;
  }

  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  // Keeps the first failure.
  void Fail(std::string error) {
    if (error_.empty()) error_ = std::move(error);
  }
  // Starts a new run of the edits (a store that was busy runs them again).
  void Forget() { error_.clear(); }

 private:
  std::string error_;
};

// The writes of one transaction, with the store's rules (above). After the
// first failure the rest do nothing and the transaction is rolled back.
class KVB40_API SecurityWriter {
 public:
  explicit SecurityWriter(StoreTransaction& transaction) : transaction_(transaction) {}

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
  // Every row of `contents`, as written by the calls above.
  void Add(const SecurityContents& contents);
  // Whether the store holds no row, inside the transaction.
  bool Empty();
  // Every row removed.
  void Clear();
  // Fails the transaction: nothing of it is written.
  void Refuse(std::string why) { transaction_.Fail(std::move(why)); }
  // Whether the transaction failed: every write after it does nothing.
  bool Failed() const { return transaction_.Failed(); }

 private:
  // Whether every text is one the store may hold (SecurityFields.h); the
  // write fails on the first that is not.
  bool Holds(std::initializer_list<std::pair<SecurityField, std::string_view>> texts);

  StoreTransaction& transaction_;
};

// Where the rights can be changed: nowhere (the options' answers), not by
// this user (a read-only file, a role of the server that may only read), or
// here.
enum class Storage { Answers, ReadOnly, Database };

class KVB40_API SecurityStore {
 public:
  virtual ~SecurityStore();

  // The store as every message names it: a file's path, a server's
  // connection string without its password; "" for the options' answers.
  virtual const std::string& Name() const = 0;
  virtual Storage Storing() const = 0;
  // Why the rights cannot be changed here, naming the store; empty when they
  // can.
  virtual const std::string& ReadOnlyReason() const = 0;

  // Reads. Each gives its answer, or nothing with `error` set when the store
  // could not answer.
  // The rights of one tree: for `user` in `application`, with the control
  // rights of the user's group and of `group`. One statement.
  virtual std::shared_ptr<const TreeRights> Rights(std::string_view user, std::string_view application,
                                                   std::string_view group, std::string& error) = 0;
  // The user's group; nullopt without `error` for a user not in the store.
  virtual std::optional<std::string> GroupOf(std::string_view user, std::string& error) = 0;
  // The rights stored for the controls of one procedure and group, by
  // control (key form); one statement.
  virtual std::optional<std::map<std::string, std::string>> ControlRightsOf(std::string_view application,
                                                                            std::string_view procedure,
                                                                            std::string_view group,
                                                                            std::string& error) = 0;
  // Everything, read at once.
  virtual std::optional<SecurityContents> Contents(std::string& error) = 0;

  // Runs `edits` in one transaction and commits; the error when it could not
  // (a store that may not be written here, a lock that stayed busy, a failed
  // statement, a store no longer of this schema, `edits` refusing), after
  // which nothing of it was written. `edits` may run more than once, when the
  // store was busy; only its last run counts. An exception of `edits` rolls
  // the transaction back and goes on to the caller. `waited`, when given, is
  // told how long taking the store's write lock took: next to nothing unless
  // another program held it.
  std::string Write(const std::function<void(SecurityWriter&)>& edits, std::chrono::milliseconds* waited = nullptr);

 protected:
  // Write's work, without telling the services that the store changed.
  virtual std::string Transact(const std::function<void(SecurityWriter&)>& edits,
                               std::chrono::milliseconds* waited) = 0;
};

// Whether Open may make the schema of a store that has none.
enum class Making { No, Yes };

// The store that `locator` names. Only Making::Yes (the `security`
// subcommand) makes a store's schema: a missing file, an empty one, a
// server's database without our tables; otherwise each is refused, with an
// error that names the store and the command that makes one. A store of
// another schema version or of a schema not ours is refused and left as it
// is.
KVB40_API std::shared_ptr<SecurityStore> OpenSecurityStore(const StoreLocator& locator, Making making,
                                                           std::string& error);

// A number that moves whenever what the services answer may have changed in
// this process: another store used, the answers configured again, a write
// committed. Rights read before it moved are read again.
KVB40_API std::uint64_t RightsGeneration();
KVB40_API void RightsChanged();

}  // namespace kvb40
