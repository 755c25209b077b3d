// The security store on a database server, through ODBC. Only this file
// knows the server's SQL.

#include "siblings/kvb40/ServerStore.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>

#include "runtime/text/Latin1.h"
#include "siblings/kvb40/LinkPool.h"
#include "siblings/kvb40/OdbcLink.h"
#include "siblings/kvb40/SecuritySchema.h"

namespace kvb40 {
namespace {

// The connections of one process to the server, at most; more callers at
// once wait for one.
constexpr std::size_t kConnections = 16;
// How long a caller waits for a free connection. A write keeps its connection through all of its
// tries, so a contended one holds others up for longer than a single statement.
constexpr std::chrono::seconds kConnectionWait(10);
// How often a write that the server chose to give way is tried again.
constexpr int kWriteTries = 8;
// The statements in kSql spell this name out themselves and have to change along with it.
constexpr const char* kVersionTable = "schema_version";

// Every statement of the server, by what it does: each connection prepares
// each once and keeps it under this number.
enum class Query : std::size_t {
  // A Query is the index of its text in kSql, so both lists must keep the same order.
  Rights,
  GroupOf,
  ControlRightsOf,
  ReadRights,
  // With four queries before it, Changes is 4, and the twelve changes take 4 to 15, which makes
  // AnyRow 16. PutGrant, number 3 among the changes, is statement 7. A new StoreChange moves the
  // later queries by itself, but its text must be put at the same place in kSql.
  Changes,  // the changes' own (StoreChange), from here on
  AnyRow = Changes + kStoreChanges,
  Everything,
  Version,
  Columns,
  Role,
  Count
};

// Neighbouring literals join into one statement and a comma ends it, so a lost comma merges two
// statements and shifts those after them. With too few texts this still compiles and leaves null
// pointers at the end. The branches of a UNION must have equally many columns, which is why the
// short ones are filled up with ''.
constexpr std::array<const char*, static_cast<std::size_t>(Query::Count)> kSql = {
    // Rights: one row for the user, one for each procedure granted to the
    // user or the user's group, one for each read right of the application,
    // one for each control right of the user's group and of the group asked.
    // Markers: user, application, user, application, application, group, user.
    "SELECT 'user', group_code, '', '', '' FROM users WHERE name = ?"
    " UNION ALL SELECT 'grant', g.procedure_key, '', '', '' FROM users AS u JOIN grants AS g"
    " ON g.application = ? AND ((g.grantee_kind = 'user' AND g.grantee = u.name)"
    " OR (g.grantee_kind = 'group' AND g.grantee = u.group_code)) WHERE u.name = ?"
    " UNION ALL SELECT 'read', procedure_key, value, '', '' FROM read_rights WHERE application = ?"
    " UNION ALL SELECT 'control', procedure_key, control, group_code, rights FROM control_rights"
    " WHERE application = ? AND (group_code = ? OR group_code IN (SELECT group_code FROM users WHERE name = ?))",
    "SELECT group_code FROM users WHERE name = ?",
    "SELECT control, rights FROM control_rights WHERE application = ? AND procedure_key = ? AND group_code = ?",
    "SELECT value FROM read_rights WHERE application = ? AND procedure_key = ?",
    "INSERT INTO users (name, group_code) VALUES (?, ?)"
    " ON CONFLICT (name) DO UPDATE SET group_code = EXCLUDED.group_code",
    "DELETE FROM users WHERE name = ?",
    "DELETE FROM grants WHERE grantee_kind = 'user' AND grantee = ?",
    "INSERT INTO grants (application, grantee_kind, grantee, procedure_key) VALUES (?, ?, ?, ?)"
    " ON CONFLICT DO NOTHING",
    "DELETE FROM grants WHERE application = ? AND grantee_kind = ? AND grantee = ? AND procedure_key = ?",
    "INSERT INTO read_rights (application, procedure_key, value) VALUES (?, ?, ?)"
    " ON CONFLICT (application, procedure_key) DO UPDATE SET value = EXCLUDED.value",
    "INSERT INTO control_rights (application, procedure_key, control, group_code, rights) VALUES (?, ?, ?, ?, ?)"
    " ON CONFLICT (application, procedure_key, control, group_code) DO UPDATE SET rights = EXCLUDED.rights",
    "DELETE FROM control_rights WHERE application = ? AND procedure_key = ? AND control = ? AND group_code = ?",
    "DELETE FROM users",
    "DELETE FROM grants",
    "DELETE FROM read_rights",
    "DELETE FROM control_rights",
    "SELECT CASE WHEN EXISTS (SELECT 1 FROM users) OR EXISTS (SELECT 1 FROM grants)"
    " OR EXISTS (SELECT 1 FROM read_rights) OR EXISTS (SELECT 1 FROM control_rights) THEN '1' ELSE '0' END",
    // Everything: one statement, so that the lists agree with each other.
    "SELECT 'user', name, group_code, '', '', '' FROM users"
    " UNION ALL SELECT 'grant', application, grantee_kind, grantee, procedure_key, '' FROM grants"
    " UNION ALL SELECT 'read', application, procedure_key, value, '', '' FROM read_rights"
    " UNION ALL SELECT 'control', application, procedure_key, control, group_code, rights FROM control_rights",
    "SELECT CAST(version AS TEXT) FROM schema_version",
    "SELECT table_name, column_name, data_type, is_nullable FROM information_schema.columns"
    " WHERE table_schema = current_schema()"
    " AND table_name IN ('users', 'grants', 'read_rights', 'control_rights', 'schema_version')"
    " ORDER BY table_name, ordinal_position",
    // Whether the role connected may change the rights: the server's to say.
    "SELECT current_user, CASE WHEN"
    " has_table_privilege('users', 'INSERT') AND has_table_privilege('users', 'UPDATE')"
    " AND has_table_privilege('users', 'DELETE') AND has_table_privilege('grants', 'INSERT')"
    " AND has_table_privilege('grants', 'UPDATE') AND has_table_privilege('grants', 'DELETE')"
    " AND has_table_privilege('read_rights', 'INSERT') AND has_table_privilege('read_rights', 'UPDATE')"
    " AND has_table_privilege('read_rights', 'DELETE') AND has_table_privilege('control_rights', 'INSERT')"
    " AND has_table_privilege('control_rights', 'UPDATE') AND has_table_privilege('control_rights', 'DELETE')"
    " THEN '1' ELSE '0' END",
};

// The columns of our tables as the server lists them: name, type, NOT NULL.
struct Column {
  // The type carries " NULL" at its end when the server lets the column be null, so that one
  // comparison covers both.
  std::string table, name, type;
  bool operator==(const Column&) const = default;
};

// What kSchemaTables should look like in information_schema: 2 + 4 + 3 + 5 columns, each one TEXT
// NOT NULL and therefore "text", and the version's integer. A column of another type in
// kSchemaTables would need its type given here, or a database just made would be refused.
std::vector<Column> OurColumns() {
  std::vector<Column> columns;
  for (const SchemaTable& table : kSchemaTables) {
    for (std::size_t i = 0; i < table.column_count; ++i) columns.push_back({table.name, table.column_names[i], "text"});
  }
  columns.push_back({kVersionTable, "version", "integer"});
  return columns;
}

std::string Latin1(const std::string& utf8) { return runtime::Utf8ToLatin1(utf8).text; }

// Whether a failure is the server's choice of this transaction to give way
// to another, so that it is to be run again.
bool GaveWay(const OdbcResult& result) { return result.state == "40001" || result.state == "40P01"; }

// The transaction calls the store and the store creates transactions, so the transaction's Name
// and Ask are defined after both classes.
class ServerStore;

// The writes of one transaction on one connection.
class ServerTransaction final : public StoreTransaction {
 public:
  // Holds references only: Transact keeps the store and the leased connection alive for as long as
  // this object lives.
  ServerTransaction(ServerStore& store, OdbcLink& link) : store_(store), link_(link) {}

  const std::string& Name() const override;
  int Change(StoreChange change, std::vector<std::string> values) override {
    // Goes to the private overload, which takes a Query; the two enums are different types, so
    // this does not call itself.
    return Change(QueryOfChange(Query::Changes, change), std::move(values));
  }
  std::optional<std::string> ReadRights(const std::string& application, const std::string& procedure) override {
    const OdbcResult result = Ask(Query::ReadRights, {application, procedure});
    // A failed read looks like a missing row here, but Ask has kept the failure, so the
    // transaction is rolled back even if the edits go on with nullopt.
    if (!result.ok || result.rows.empty()) return std::nullopt;
    return result.rows[0][0];
  }
  bool Empty() override {
    const OdbcResult result = Ask(Query::AnyRow, {});
    // A question that failed gives false, so that a store is not taken for empty merely because it
    // did not answer.
    return result.ok && !result.rows.empty() && result.rows[0][0] == "0";
  }

  // The failure that ended the transaction, as the server gave it.
  const OdbcResult& Failure() const { return failure_; }

 private:
  OdbcResult Ask(Query query, std::vector<std::string> values);
  int Change(Query query, std::vector<std::string> values) {
    const OdbcResult result = Ask(query, std::move(values));
    // 0 is not a failure in itself: a grant that is already there also changes no row, because of
    // its ON CONFLICT DO NOTHING.
    return result.ok ? static_cast<int>(result.changed) : 0;
  }

  ServerStore& store_;
  OdbcLink& link_;
  // Kept beside the base class's message because Transact needs the SQLSTATE to decide on another
  // try. It stays as constructed when the edits refused a text, since no statement failed then.
  OdbcResult failure_;
};

class ServerStore final : public SecurityStore {
 public:
  // Takes over the connection that OpenServerStore has checked, so that it serves the first caller
  // instead of being closed. The pool's callback holds `this`, so the store must stay where it was
  // built.
  ServerStore(StoreLocator locator, std::string read_only, std::unique_ptr<OdbcLink> first)
      : locator_(std::move(locator)),
        read_only_(std::move(read_only)),
        pool_(kConnections, [this](std::string& error) { return Connect(error); }) {
    pool_.Adopt(std::move(first));
  }

  const std::string& Name() const override { return locator_.Name(); }
  Storage Storing() const override { return read_only_.empty() ? Storage::Database : Storage::ReadOnly; }
  const std::string& ReadOnlyReason() const override { return read_only_; }

  std::shared_ptr<const TreeRights> Rights(std::string_view user, std::string_view application, std::string_view group,
                                           std::string& error) override {
    StoredRights rows;
    rows.user = StoredKey(user);
    rows.application = StoredKey(application);
    rows.asked_group = StoredKey(group);
    // The markers are positional, so a value is repeated for each place it fills: the user and the
    // application three times each, the asked group once.
    const std::optional<OdbcResult> result =
        Read(Query::Rights,
             {rows.user, rows.application, rows.user, rows.application, rows.application, rows.asked_group, rows.user},
             error);
    if (!result) return nullptr;
    for (const std::vector<std::string>& row : result->rows) {
      if (row.size() < 5) continue;
      // The first column is the word that each branch of the statement selects. What matches none
      // of the tests is taken as a control right, so a new kind of row needs a test of its own
      // before the last else.
      if (row[0] == "user") {
        // Without this row the group stays nullopt, which Refuses reports as an unknown user.
        rows.group = row[1];
      } else if (row[0] == "grant") {
        rows.granted.push_back(row[1]);
      } else if (row[0] == "read") {
        rows.read_rights[row[1]] = row[2];
      } else {
        rows.controls[{row[1], row[2], row[3]}] = row[4];
      }
    }
    // The rows go on in UTF-8: the rights object compares them with StoredKey and converts just
    // what it answers.
    return RightsOf(std::move(rows));
  }

  std::optional<std::string> GroupOf(std::string_view user, std::string& error) override {
    const std::optional<OdbcResult> result = Read(Query::GroupOf, {StoredKey(user)}, error);
    if (!result || result->rows.empty()) return std::nullopt;
    return Latin1(result->rows[0][0]);
  }

  std::optional<std::map<std::string, std::string>> ControlRightsOf(std::string_view application,
                                                                    std::string_view procedure, std::string_view group,
                                                                    std::string& error) override {
    const std::optional<OdbcResult> result =
        Read(Query::ControlRightsOf, {StoredKey(application), StoredKey(procedure), StoredKey(group)}, error);
    if (!result) return std::nullopt;
    std::map<std::string, std::string> rights;
    // The query fixes the other three columns of the primary key, so it gives a control once and
    // no entry overwrites another.
    for (const std::vector<std::string>& row : result->rows) rights[Latin1(row[0])] = Latin1(row[1]);
    return rights;
  }

  std::optional<SecurityContents> Contents(std::string& error) override {
    const std::optional<OdbcResult> result = Read(Query::Everything, {}, error);
    if (!result) return std::nullopt;
    SecurityContents contents;
    for (const std::vector<std::string>& row : result->rows) {
      if (row.size() < 6) continue;
      if (row[0] == "user") {
        contents.users.push_back({row[1], row[2]});
      } else if (row[0] == "grant") {
        // The table's CHECK allows two kinds, so what is not 'user' is a group.
        contents.grants.push_back({row[1], row[2] == "user" ? Grantee::User : Grantee::Group, row[3], row[4]});
      } else if (row[0] == "read") {
        contents.read_rights.push_back({row[1], row[2], row[3]});
      } else {
        contents.controls.push_back({row[1], row[2], row[3], row[4], row[5]});
      }
    }
    // In the order of the file's lists: the bytes of the stored UTF-8,
    // whatever the database's own collation; a user's grants before a
    // group's.
    std::sort(contents.users.begin(), contents.users.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    // The kind is compared as the enum, where User is 0 and Group 1; sorting the stored words
    // would put 'group' first.
    std::sort(contents.grants.begin(), contents.grants.end(), [](const auto& a, const auto& b) {
      return std::tie(a.application, a.kind, a.grantee, a.procedure) <
             std::tie(b.application, b.kind, b.grantee, b.procedure);
    });
    std::sort(contents.read_rights.begin(), contents.read_rights.end(), [](const auto& a, const auto& b) {
      return std::tie(a.application, a.procedure) < std::tie(b.application, b.procedure);
    });
    // As in the sorts above, the fields compared are the table's primary key. No two rows are
    // equal in them, so std::sort, which does not keep the order of equals, still gives one fixed
    // order.
    std::sort(contents.controls.begin(), contents.controls.end(), [](const auto& a, const auto& b) {
      return std::tie(a.application, a.procedure, a.control, a.group) <
             std::tie(b.application, b.procedure, b.control, b.group);
    });
    // Texts are ISO 8859-1 inside, once sorted in the stored form.
    for (auto& user : contents.users) user = {Latin1(user.name), Latin1(user.group)};
    for (auto& grant : contents.grants) {
      grant = {Latin1(grant.application), grant.kind, Latin1(grant.grantee), Latin1(grant.procedure)};
    }
    for (auto& rights : contents.read_rights) {
      rights = {Latin1(rights.application), Latin1(rights.procedure), Latin1(rights.value)};
    }
    for (auto& rights : contents.controls) {
      rights = {Latin1(rights.application), Latin1(rights.procedure), Latin1(rights.control), Latin1(rights.group),
                Latin1(rights.rights)};
    }
    return contents;
  }

  // What a failure means, naming the server and never a password.
  std::string Said(const OdbcResult& failure) const {
    std::string what;
    // ODBC's two timeouts. They are tested before LinkFailed so that their message is not
    // introduced as a failed connection.
    if (failure.state == "HYT00" || failure.state == "HYT01") {
      what = failure.message;
    } else if (failure.LinkFailed()) {
      what = "the connection to the server failed: " + failure.message;
    } else if (failure.state == "42501") {
      what = "the server refused it: " + failure.message;
    } else {
      what = failure.message;
    }
    // The secrets are taken out of the finished text, because the driver's message comes from
    // outside and may repeat parts of the connection string.
    return WithoutSecrets(Name() + ": " + what, locator_.Secrets());
  }

 protected:
  std::string Transact(const std::function<void(SecurityWriter&)>& edits, std::chrono::milliseconds* waited) override {
    // Set ahead of every return, so that the caller does not read an old value; nothing below adds
    // to it.
    if (waited != nullptr) *waited = std::chrono::milliseconds(0);
    // Decided when the store was opened, so a role without the privileges is told so before a
    // connection is taken.
    if (!read_only_.empty()) return read_only_;
    std::string error;
    auto lease = Take(error);
    if (!lease) return error;
    // The first star opens the optional, the second the lease. The link belongs to the lease, so
    // every path below that drops the connection also leaves the function.
    OdbcLink& link = **lease;
    for (int attempt = 0; attempt < kWriteTries; ++attempt) {
      OdbcResult begun = link.Begin(kStatementTime);
      // When Begin failed its result stands in for the version's, so one branch handles both
      // failures.
      OdbcResult version =
          begun.ok ? link.Run(Index(Query::Version), kSql[Index(Query::Version)], {}, kStatementTime) : begun;
      if (!version.ok) {
        link.End(false, kStatementTime);
        Dropped(*lease, version);
        return Said(version);
      }
      // Another program may have changed the schema since the store was
      // opened: nothing is written to a schema of another version.
      if (version.rows.size() != 1 || version.rows[0][0] != std::to_string(kSecuritySchemaVersion)) {
        link.End(false, kStatementTime);
        // A version table with no row or with several is reported as version "?".
        return Name() + ": now holds schema version " + (version.rows.size() == 1 ? version.rows[0][0] : "?") +
               ", this program knows version " + std::to_string(kSecuritySchemaVersion) + " only";
      }
      // Made anew for each try: a failure kept from the last one would turn every edit of this one
      // into nothing.
      ServerTransaction transaction(*this, link);
      SecurityWriter writer(transaction);
      try {
        edits(writer);
      } catch (...) {
        // The caller hears of it; the server keeps nothing of it, and no
        // transaction stays open to hold its locks.
        if (!link.End(false, kStatementTime).ok) lease->Drop();
        throw;
      }
      // Tested once the edits have returned, since a failure does not stop them; their later calls
      // merely do nothing.
      if (transaction.Failed()) {
        const OdbcResult failure = transaction.Failure();
        link.End(false, kStatementTime);
        // 40001 is a serialization failure and 40P01 a deadlock: the server undid this transaction
        // in favour of another, and the same edits may succeed from a new Begin. The connection
        // itself is sound and is kept.
        if (GaveWay(failure)) continue;
        Dropped(*lease, failure);
        // Already a whole message: Ask passed a server's failure through Said, and SecurityWriter
        // puts the store's name before a text it refuses.
        return transaction.Error();
      }
      const OdbcResult committed = link.End(true, kStatementTime);
      if (committed.ok) return {};
      // The commit may be the first to tell that this transaction has to give way; the server kept
      // nothing of it, so the edits run again.
      if (GaveWay(committed)) continue;
      Dropped(*lease, committed);
      return Said(committed);
    }
    // Reached only when all eight tries gave way, since every other outcome returns or throws
    // inside the loop.
    return Name() + ": the server had it give way to other writes " + std::to_string(kWriteTries) +
           " times; nothing was written";
  }

 private:
  static std::size_t Index(Query query) { return static_cast<std::size_t>(query); }

  // Handed to the pool as its way to open a connection. It reads nothing but the const locator_,
  // so callers on several threads do not disturb each other.
  std::unique_ptr<OdbcLink> Connect(std::string& error) {
    OdbcResult failure;
    std::unique_ptr<OdbcLink> link = OdbcLink::Connect(locator_.ConnectionString(), kConnectTime, failure);
    if (!link) error = WithoutSecrets(Name() + ": cannot connect: " + failure.message, locator_.Secrets());
    return link;
  }

  std::optional<LinkPool<OdbcLink>::Lease> Take(std::string& error) {
    auto lease = pool_.Take(error, kConnectionWait);
    // A message from Connect already begins with the store's name, one from the pool itself may
    // not. rfind from position 0 matches at the very start only, which keeps the name from being
    // put there twice.
    if (!lease && error.rfind(Name(), 0) != 0) error = Name() + ": " + error;
    return lease;
  }

  // A connection that failed is closed; one the server ended says that the
  // idle ones are likely ended too (a restart), and they go as well.
  void Dropped(LinkPool<OdbcLink>::Lease& lease, const OdbcResult& failure) {
    // A statement refused for its own sake, such as by a constraint or a missing privilege, leaves
    // the connection usable, and it goes back to the pool.
    if (!failure.LinkFailed() && !lease->Lost()) return;
    lease.Drop();
    pool_.DropIdle();
  }

  // One statement on a connection of its own; a connection used before that
  // the server ended meanwhile is replaced once.
  std::optional<OdbcResult> Read(Query query, const std::vector<std::string>& values, std::string& error) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      // Leased inside the loop, so that the second try does not get the lease that has just
      // failed.
      auto lease = Take(error);
      if (!lease) return std::nullopt;
      OdbcResult result = (*lease)->Run(Index(query), kSql[Index(query)], values, kStatementTime);
      if (result.ok) return result;
      error = Said(result);
      // A second try makes sense only if the connection was used before and may have died while
      // idle; a fresh one that fails speaks for the server's present state. A timeout is not
      // repeated, as the caller would wait for it twice. Running a read again is harmless because
      // it changes nothing.
      const bool again = result.LinkFailed() && result.state != "HYT00" && !lease->Fresh();
      // Comes after `again` is worked out, since this may give up the connection that Fresh() is
      // asked of.
      Dropped(*lease, result);
      if (!again) break;
    }
    return std::nullopt;
  }

  friend class ServerTransaction;
  const StoreLocator locator_;
  const std::string read_only_;  // why the rights cannot be changed here; empty: they can
  // Declared last, so that it is built after locator_, which its callback reads, and destroyed
  // before it.
  LinkPool<OdbcLink> pool_;
};

const std::string& ServerTransaction::Name() const { return store_.Name(); }

OdbcResult ServerTransaction::Ask(Query query, std::vector<std::string> values) {
  // Nothing more is sent after a failure: the server would refuse it inside the failed
  // transaction, and its answer would replace the state by which Transact decides on another try.
  if (Failed()) return failure_;
  OdbcResult result = link_.Run(static_cast<std::size_t>(query), kSql[static_cast<std::size_t>(query)],
                                std::move(values), kStatementTime);
  if (!result.ok) {
    failure_ = result;
    Fail(store_.Said(result));
  }
  return result;
}

// The schema of an empty database, made in one transaction.
std::string MakeSchema(OdbcLink& link, const StoreLocator& locator) {
  const auto said = [&](const OdbcResult& result) {
    return WithoutSecrets(locator.Name() + ": cannot make the security database: " + result.message, locator.Secrets());
  };
  OdbcResult done = link.Begin(kStatementTime);
  if (!done.ok) return said(done);
  std::vector<std::string> statements;
  for (const SchemaTable& table : kSchemaTables) statements.push_back(CreateTable(table));
  // The table has no key; that it holds exactly one row is a rule which the opening and every
  // write check.
  statements.push_back(std::string("CREATE TABLE ") + kVersionTable + " (version INTEGER NOT NULL)");
  statements.push_back(std::string("INSERT INTO ") + kVersionTable + " (version) VALUES (" +
                       std::to_string(kSecuritySchemaVersion) + ")");
  // Execute and not Run: these statements have no Query number to be kept prepared under.
  for (const std::string& statement : statements) {
    done = link.Execute(statement, kStatementTime);
    if (!done.ok) {
      // The rollback also removes the tables made so far. Left behind, they would make the next
      // opening refuse the database as one that lacks a table.
      link.End(false, kStatementTime);
      return said(done);
    }
  }
  done = link.End(true, kStatementTime);
  return done.ok ? std::string() : said(done);
}

}  // namespace

// Checks the tables, then the version, then the role, and gives a store only if all can be read
// and the first two match. The order matters: the later statements name our tables and would fail
// where these do not exist.
std::shared_ptr<SecurityStore> OpenServerStore(const StoreLocator& locator, Making making, std::string& error) {
  const std::string& name = locator.Name();
  const auto scrubbed = [&](std::string text) { return WithoutSecrets(std::move(text), locator.Secrets()); };
  OdbcResult failure;
  std::unique_ptr<OdbcLink> link = OdbcLink::Connect(locator.ConnectionString(), kConnectTime, failure);
  if (!link) {
    error = scrubbed(name + ": cannot connect: " + failure.message);
    return nullptr;
  }
  // Uses the same numbers as the store will, because this very connection goes into its pool along
  // with the statements it has prepared.
  const auto ask = [&](Query query) {
    return link->Run(static_cast<std::size_t>(query), kSql[static_cast<std::size_t>(query)], {}, kStatementTime);
  };
  const std::string makes = "tavrix-suite security --db '" + name + "' ... makes one";
  // Left by a return, or by the break once the tables match. For an empty database and Making::Yes
  // the first pass makes the tables and the second reads and checks them like any others. A first
  // MakeSchema that fails leads to another look, and a second failure in a row ends it.
  for (int attempt = 0;; ++attempt) {
    const OdbcResult columns = ask(Query::Columns);
    if (!columns.ok) {
      error = scrubbed(name + ": cannot read its tables: " + columns.message);
      return nullptr;
    }
    // The query lists our five table names in the current schema, so a database with nothing but
    // other tables counts as empty and can take ours.
    if (columns.rows.empty()) {
      if (making == Making::No) {
        error = name + ": holds no security database (" + makes + ")";
        return nullptr;
      }
      error = MakeSchema(*link, locator);
      // Another program may have made it meanwhile: it is read again.
      if (!error.empty() && attempt == 0) continue;
      if (!error.empty()) return nullptr;
      continue;
    }
    std::vector<Column> found;
    for (const auto& row : columns.rows) {
      // A column users.name that may be null becomes "text NULL" here, differs from the "text" of
      // OurColumns and has its table refused.
      if (row.size() == 4 && row[3] == "NO") found.push_back({row[0], row[1], row[2]});
      if (row.size() == 4 && row[3] != "NO") found.push_back({row[0], row[1], row[2] + " NULL"});
    }
    const std::vector<Column> ours = OurColumns();
    std::vector<std::string> tables;
    for (const SchemaTable& table : kSchemaTables) tables.push_back(table.name);
    tables.push_back(kVersionTable);
    for (const std::string& table : tables) {
      const auto same_table = [&](const Column& column) { return column.table == table; };
      // The server's list is ordered by table name and ours as kSchemaTables stands. Picking out
      // one table at a time makes that difference irrelevant, while copy_if keeps the order of the
      // columns, which has to match.
      std::vector<Column> theirs, mine;
      std::copy_if(found.begin(), found.end(), std::back_inserter(theirs), same_table);
      std::copy_if(ours.begin(), ours.end(), std::back_inserter(mine), same_table);
      // At least one of our tables exists at this point, so a missing one means a schema that is
      // partly ours or not at all. It is not completed, even with Making::Yes.
      if (theirs.empty()) {
        error = name + ": is not a security database of version " + std::to_string(kSecuritySchemaVersion) +
                " (it has no table " + table + "); it was left as it is";
        return nullptr;
      }
      if (theirs != mine) {
        error = name + ": is not a security database of version " + std::to_string(kSecuritySchemaVersion) +
                " (its table " + table + " has other columns than version " + std::to_string(kSecuritySchemaVersion) +
                "'s); it was left as it is";
        return nullptr;
      }
    }
    break;
  }
  const OdbcResult version = ask(Query::Version);
  if (!version.ok) {
    error = scrubbed(name + ": is not a security database (its version cannot be read: " + version.message +
                     "); it was left as it is");
    return nullptr;
  }
  // The query casts the number to text, so version 1 is compared as "1". Transact asks the same
  // again in each write.
  if (version.rows.size() != 1 || version.rows[0][0] != std::to_string(kSecuritySchemaVersion)) {
    error = name + ": holds schema version " + (version.rows.size() == 1 ? version.rows[0][0] : "?") +
            ", this program knows version " + std::to_string(kSecuritySchemaVersion) + " only; it was left as it is";
    return nullptr;
  }
  // Asked last because has_table_privilege fails for a table that does not exist, and only now are
  // all four known to.
  const OdbcResult role = ask(Query::Role);
  if (!role.ok || role.rows.empty()) {
    error = scrubbed(name + ": cannot tell what the role may do: " + role.message);
    return nullptr;
  }
  std::string read_only;
  // Lacking any one of the twelve privileges, for example DELETE on grants, makes the whole store
  // read-only; it still opens, and reads work.
  if (role.rows[0][1] != "1") {
    read_only = name + ": the role " + role.rows[0][0] +
                " may only read the rights here (the server grants it no change of them)";
  }
  // The message of a failed first MakeSchema may still stand here, when another program made the
  // tables in the meantime.
  error.clear();
  return std::make_shared<ServerStore>(locator, std::move(read_only), std::move(link));
}

}  // namespace kvb40
