// The security database: what the services answer from it, what it refuses
// to open, and what it never does to a file.

#include "siblings/kvb40/SecurityDatabase.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "siblings/kvb40/Kvb40.h"

namespace {

namespace fs = std::filesystem;
using kvb40::Grantee;
using kvb40::SecurityDatabase;

// Padded with blanks to 12 characters, while the grants are written under "nomina" and "NOMINA".
// The lookups succeed only if case and trailing blanks do not count.
constexpr const char* kApplication = "NOMINA      ";  // as KVB:APLICACION holds it

// Gives each test a folder of its own, named by a random number and the test's name, so that runs
// at the same time do not meet. The folder starts empty and the database is not made yet, which
// lets a test check exactly which files appear.
class SecurityDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("tavrix-security-" + std::to_string(std::random_device()()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    path_ = (folder_ / "security.db").string();
  }
  void TearDown() override {
    // Makes the services let go of the database first, so that the folder is not deleted under an
    // open connection.
    kvb40::Configure({});
    fs::remove_all(folder_);
  }

  std::unique_ptr<SecurityDatabase> Made() {
    std::string error;
    auto database = SecurityDatabase::Create(path_, error);
    // An EXPECT because a fatal assertion cannot be used in a function that returns a value. On
    // failure the caller gets null.
    EXPECT_NE(database, nullptr) << error;
    return database;
  }
  // Fails the test if the write reports an error. The fatal assertion leaves only this helper, so
  // the calling test still runs on.
  void Write(SecurityDatabase& database, const std::function<void(kvb40::SecurityWriter&)>& edits) {
    const std::string error = database.Write(edits);
    ASSERT_EQ(error, "");
  }
  // Runs raw SQL on the file, as another program might have.
  void Raw(const std::string& sql) {
    // A connection of its own, opened and closed within the call, so the change reaches the file
    // without passing through SecurityDatabase and its checks. The SQL may hold several
    // statements.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    // SQLite allocated the message, so SQLite frees it; with no error it is null, which
    // sqlite3_free accepts.
    sqlite3_free(message);
    sqlite3_close(db);
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    // A directory iterator gives no set order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
  std::string path_;
};

TEST_F(SecurityDatabaseTest, TheServicesAnswerFromTheGrantsOfTheUserAndTheUsersGroup) {
  {
    // The inner scope closes this connection before the services open the file by its path.
    auto database = Made();
    Write(*database, [](kvb40::SecurityWriter& w) {
      w.AddUser("ana", "adm");
      w.AddUser("Beto  ", "CONT");
      w.AddUser("carla", "VIS");
      w.Grant("nomina", Grantee::Group, "ADM", "*");
      w.Grant("NOMINA", Grantee::User, "beto", "nux:brwthy");
      w.Grant("NOMINA", Grantee::Group, "cont", "TavRIX:TreeApp");
      w.Grant("OTRA", Grantee::Group, "VIS", "*");
      w.SetReadRights("NOMINA", "TavRIX:TreeApp", "1");
      // Two controls under group CONT, spelled in differing case and with values that differ, so
      // the lookups below show that keys are folded while values come back unchanged.
      w.SetControlRights("NOMINA", "TavRIX:TreeApp", "?Button4", "cont", "1 ");
      w.SetControlRights("NOMINA", "TavRIX:TreeApp", "?BUTTON7", "CONT", "2x");
    });
  }
  // No value means the database was accepted; otherwise the optional holds the error.
  ASSERT_EQ(kvb40::UseSecurityDatabase(path_), std::nullopt);
  struct Case {
    const char* user;
    const char* procedure;
    std::uint8_t granted;
  };
  // For example, "ana   " with "kvb045" is granted because ANA belongs to ADM, and ADM holds "*"
  // for NOMINA. CARLA's group holds "*" too, but for OTRA, so she is refused.
  const Case cases[] = {
      {"ANA", "BERKO:BRWARH", 1},                                    // every procedure, through the group
      {"ana   ", "kvb045", 1},                                       // names compare as keys do
      {"BETO", "NUX:BRWTHY", 1},                                     // the user's own grant
      {"beto", "TAVRIX:TREEAPP", 1},                                 // the group's
      {"BETO", "BERKO:BRWARH", 0},                                   // neither
      {"CARLA", "TAVRIX:TREEAPP", 0},                                // a grant of another application
      {"DIANA", "TAVRIX:TREEAPP", 0},                                // not in the database
      {"", "TAVRIX:TREEAPP", 0},      {"ADM", "TAVRIX:TREEAPP", 0},  // a group is no user
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kvb40::O_VERIFI(c.user, kApplication, c.procedure), c.granted) << c.user << " " << c.procedure;
  }
  // A null user is answered with a refusal, like an unknown one.
  EXPECT_EQ(kvb40::O_VERIFI(nullptr, kApplication, "TAVRIX:TREEAPP"), 0);
  EXPECT_EQ(kvb40::LEERSPR(kApplication, "TavRIX:TreeApp"), "1");
  EXPECT_EQ(kvb40::LEERSPR(kApplication, "ADM070"), "0") << "nothing stored: the rights are not read";
  EXPECT_EQ(kvb40::LEERSCC(kApplication, "TavRIX:TreeApp", "?Button4", "CONT"), "1 ");
  EXPECT_EQ(kvb40::LEERSCC(kApplication, "TavRIX:TreeApp", "?button7", "cont"), "2x") << "kept as it was written";
  EXPECT_EQ(kvb40::LEERSCC(kApplication, "TavRIX:TreeApp", "?Button4", "ADM "), "  ") << "another group's";
  // A control with nothing stored answers two blanks, the same width as a stored right.
  EXPECT_EQ(kvb40::LEERSCC(kApplication, "TavRIX:TreeApp", "?Button1", "CONT"), "  ");

  std::string error;
  EXPECT_EQ(kvb40::CurrentSecurityDatabase()->GroupOf("beto", error), "CONT");
  // An unknown user is no failure: the result is empty and, as the next line checks, so is the
  // error. A caller needs both to tell the two apart.
  EXPECT_EQ(kvb40::CurrentSecurityDatabase()->GroupOf("diana", error), std::nullopt);
  EXPECT_EQ(error, "");
  // Configured answers replace the database again.
  kvb40::Configure({});
  EXPECT_EQ(kvb40::CurrentSecurityDatabase(), nullptr);
  // DIANA was refused by the database as unknown; the default answers grant her the same
  // procedure, which shows that the database is no longer asked.
  EXPECT_EQ(kvb40::O_VERIFI("DIANA", kApplication, "TAVRIX:TREEAPP"), 1);
}

// Every value is bound, never spliced into the SQL: quotes, semicolons and
// SQL of a name are only its letters.
TEST_F(SecurityDatabaseTest, NamesHoldingSqlAreData) {
  // Each name serves as user, grantee, procedure and control at once, so it passes through every
  // one of those columns. Besides quotes and a comment mark, the list has "*", which the grants
  // treat specially, and "%", which a LIKE would.
  const std::string names[] = {"O'BRIEN", "X'); DROP TABLE users; --", "\" OR 1=1 --", "*", "%", "A\\B"};
  auto database = Made();
  for (const std::string& name : names) {
    Write(*database, [&](kvb40::SecurityWriter& w) {
      w.AddUser(name, "G'1");
      w.Grant("APP", Grantee::User, name, name);
      w.SetControlRights("APP", name, name, "G'1", "1D");
    });
  }
  std::string error;
  for (const std::string& name : names) {
    EXPECT_TRUE(database->Granted(name, "APP", name, error)) << name;
    EXPECT_EQ(database->ControlRights("APP", name, name, "G'1", error), "1D") << name;
  }
  // A grant of the procedure named "O'BRIEN" must cover only that key, whereas the user "*" was
  // granted the key "*" by the loop above and so gets every procedure.
  EXPECT_FALSE(database->Granted("O'BRIEN", "APP", "OTHER", error)) << "the procedure key * is the grant of every key";
  EXPECT_TRUE(database->Granted("*", "APP", "OTHER", error)) << "the user named * holds a grant of the key *";
  EXPECT_FALSE(database->Granted("%", "APP", "O'BRIEN", error)) << "no pattern matching";
  const auto contents = database->Contents(error);
  ASSERT_TRUE(contents.has_value()) << error;
  // Six names give six users; a name that ran as SQL would have dropped the table or lost a row.
  EXPECT_EQ(contents->users.size(), std::size(names)) << "every table is still there";
  EXPECT_EQ(error, "");
}

// The file keeps the rule of its texts itself (SecurityFields.h), whoever
// writes: a transaction with one text it refuses is written nothing.
TEST_F(SecurityDatabaseTest, ATextTheFieldsRuleRefusesFailsItsWholeWrite) {
  auto database = Made();
  // The refused text stands between two good edits, so the check below covers both what came
  // before it and what came after.
  const std::string error = database->Write([](kvb40::SecurityWriter& w) {
    w.AddUser("ANA", "ADM");
    w.Grant("APP", Grantee::User, "ANA", "NUX:BRWTHY\x1b[2J");
    w.SetControlRights("APP", "PROC", "?B", "ADM", "1 ");
  });
  // Characters are counted from 1: "NUX:BRWTHY" has ten, so the ESC is the eleventh. The error
  // names the character and does not put the raw byte in the message.
  EXPECT_EQ(error, path_ + ": a procedure key takes no control characters (this one has ESC at character 11)");
  std::string read_error;
  const auto contents = database->Contents(read_error);
  ASSERT_TRUE(contents.has_value()) << read_error;
  EXPECT_TRUE(contents->users.empty() && contents->grants.empty() && contents->controls.empty());
  // ADMIN has five letters, while the four of CONT are accepted in another test.
  EXPECT_NE(database->Write([](kvb40::SecurityWriter& w) { w.SetControlRights("APP", "PROC", "?B", "ADMIN", "1 "); }),
            "")
      << "a group longer than KVB:GRUPO holds";
}

TEST_F(SecurityDatabaseTest, OnlyCreateMakesAFileAndNothingElseIsWrittenBesideIt) {
  std::string error;
  // SQLite makes a missing file by default when it opens one, so Open has to prevent that. The
  // check that the folder is still empty covers this call and the next.
  EXPECT_EQ(SecurityDatabase::Open(path_, error), nullptr);
  EXPECT_NE(error.find("no such security database"), std::string::npos) << error;
  EXPECT_EQ(kvb40::UseSecurityDatabase(path_).has_value(), true);
  EXPECT_TRUE(Files().empty()) << "opening a missing file made one";

  auto database = Made();
  Write(*database, [](kvb40::SecurityWriter& w) {
    w.AddUser("ANA", "ADM");
    w.Grant("APP", Grantee::User, "ANA", "*");
  });
  std::string read_error;
  EXPECT_TRUE(database->Granted("ana", "APP", "X", read_error));
  // Listed while the connection is still open, after a write and a read, so a journal that stays
  // until closing would be seen too.
  EXPECT_EQ(Files(), std::vector<std::string>{"security.db"}) << "a journal or another file was left";
  // An empty file is no database of ours, and Open leaves it empty.
  database.reset();
  // The connection has just been closed, so the file can be replaced by an empty one at the same
  // path.
  fs::remove(path_);
  std::ofstream(path_).close();
  EXPECT_EQ(SecurityDatabase::Open(path_, error), nullptr);
  EXPECT_NE(error.find("holds no security database"), std::string::npos) << error;
  EXPECT_EQ(fs::file_size(path_), 0u);
  // Create accepts a missing file or an empty one; the next test shows it refusing files with
  // other contents.
  EXPECT_NE(SecurityDatabase::Create(path_, error), nullptr) << "Create fills an empty file with the schema";
}

TEST_F(SecurityDatabaseTest, RefusesWhatIsNotADatabaseOfThisSchemaAndLeavesItAsItIs) {
  // Each case builds its file at path_ from nothing, then names a fragment that the error of Open
  // must contain.
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* said;
  };
  // The program's own version is 1, and SQLite gives a new database a user_version of 0. That is
  // why the foreign database is reported as schema version 0, before its tables matter.
  const Case cases[] = {
      {"another schema version",
       [&] {
         // The returned database is dropped at the end of this statement, so the connection is
         // closed before the file is altered by hand.
         Made();
         Raw("PRAGMA user_version = 2");
       },
       "schema version 2"},
      {"a database of another program", [&] { Raw("CREATE TABLE t (x)"); }, "schema version 0"},
      {"a table missing",
       [&] {
         Made();
         Raw("DROP TABLE grants");
       },
       "no table grants"},
      {"not a database", [&] { std::ofstream(path_) << "this is not a database, only text\n"; },
       "not a security database"},
      {"a corrupt file",
       [&] {
         Made();
         // Opening for both reading and writing keeps the contents; an output stream alone would
         // empty the file.
         std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(200);  // inside the first page, past the header
         // Covers bytes 200 to 3199. SQLite's header takes the first 100, so the file still passes
         // for a database and fails only when its contents are read.
         file << std::string(3000, '\x5A');
       },
       "corrupt"},
      {"a folder", [&] { fs::create_directory(path_); }, "is not a file"},
      {"a table of other columns",
       [&] {
         Made();
         // The expected columns and key with one column more: an addition is refused as well as a
         // loss.
         Raw("DROP TABLE users; CREATE TABLE users (name TEXT NOT NULL PRIMARY KEY, group_code TEXT NOT NULL,"
             " password TEXT) WITHOUT ROWID");
       },
       "its table users has other columns, keys or checks"},
      {"a table of other keys",
       [&] {
         Made();
         // The columns are the same, but the primary key leaves out procedure_key, so an
         // application could hold only one row.
         Raw("DROP TABLE read_rights; CREATE TABLE read_rights (application TEXT NOT NULL, procedure_key TEXT NOT"
             " NULL, value TEXT NOT NULL CHECK (length(value) = 1), PRIMARY KEY (application)) WITHOUT ROWID");
       },
       "its table read_rights has other columns, keys or checks"},
      {"a trigger of its own",
       [&] {
         Made();
         // Planted so that saving any control right would also grant STRANGER everything in APP.
         Raw("CREATE TRIGGER everyone AFTER INSERT ON control_rights BEGIN"
             " INSERT OR IGNORE INTO grants VALUES ('APP', 'user', 'STRANGER', '*'); END");
       },
       "it holds a trigger \"everyone\" of its own"},
      {"a view of its own",
       [&] {
         Made();
         Raw("CREATE VIEW \"who\x1b[2J\" AS SELECT name FROM users");
       },
       "it holds a view \"who\\u001b[2J\" of its own"},
      {"an index of its own",
       [&] {
         Made();
         Raw("CREATE INDEX by_group ON users (upper(group_code))");
       },
       "it holds an index \"by_group\" of its own"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all and not remove, because one case leaves a folder at this path.
    fs::remove_all(path_);
    c.make();
    const bool folder = fs::is_directory(path_);
    // The whole file as bytes, to compare afterwards; a folder has none to read. Calling str() on
    // the result of << needs C++20, where inserting into a temporary stream gives back its own
    // type.
    const std::string before =
        folder ? "" : (std::ostringstream() << std::ifstream(path_, std::ios::binary).rdbuf()).str();
    std::string error;
    EXPECT_EQ(SecurityDatabase::Open(path_, error), nullptr);
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
    EXPECT_NE(error.find(path_), std::string::npos) << "the error names the file: " << error;
    EXPECT_EQ(SecurityDatabase::Create(path_, error), nullptr) << "Create refuses it too";
    if (!folder) {
      const std::string after = (std::ostringstream() << std::ifstream(path_, std::ios::binary).rdbuf()).str();
      // Compared after both Open and Create, so neither may have touched the file, not even to add
      // its schema.
      EXPECT_EQ(after, before) << "the file was changed";
    }
  }
}

// Another program changes the file while it is open: its schema and its
// version are checked again before each write, so that one no longer ours is
// written nothing and a trigger planted in it never runs; a view put in place
// of a table is never read.
TEST_F(SecurityDatabaseTest, AFileChangedWhileOpenIsWrittenNothingAndRunsNoCodeOfItsOwn) {
  struct Case {
    const char* what;
    const char* sql;
    const char* said;
  };
  // The write below inserts into control_rights, the very table both triggers watch, so either
  // would fire if the schema were not checked first.
  const Case cases[] = {
      {"a trigger planted",
       "CREATE TRIGGER everyone AFTER INSERT ON control_rights BEGIN"
       " INSERT OR IGNORE INTO grants VALUES ('APP', 'user', 'STRANGER', '*'); END",
       "it holds a trigger \"everyone\" of its own"},
      {"a trigger that undoes the save",
       "CREATE TRIGGER undo AFTER INSERT ON control_rights BEGIN DELETE FROM control_rights; END",
       "it holds a trigger \"undo\" of its own"},
      {"a table changed", "DROP TABLE users; CREATE TABLE users (name TEXT, group_code TEXT)",
       "its table users has other columns, keys or checks"},
      {"another schema version", "PRAGMA user_version = 2", "now holds schema version 2, this program knows version 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(path_);
    // This connection stays open while Raw alters the file through a second one, so the checks
    // made on opening have already passed.
    auto database = Made();
    // Gives the trigger's STRANGER a user row, so that a grant written by the trigger would really
    // open something.
    Write(*database, [](kvb40::SecurityWriter& w) { w.AddUser("STRANGER", "NONE"); });
    Raw(c.sql);
    // Taken after the foreign change, so a difference later can only come from the refused Write.
    const std::string before = (std::ostringstream() << std::ifstream(path_, std::ios::binary).rdbuf()).str();
    const std::string error =
        database->Write([](kvb40::SecurityWriter& w) { w.SetControlRights("APP", "PROC", "?BUTTON4", "ADM", "1 "); });
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
    EXPECT_NE(error.find(path_), std::string::npos) << error;
    const std::string after = (std::ostringstream() << std::ifstream(path_, std::ios::binary).rdbuf()).str();
    // Compares with == inside EXPECT_TRUE, so a failure does not print two whole binary files.
    EXPECT_TRUE(after == before) << "the file was written";
  }

  fs::remove_all(path_);
  auto database = Made();
  // Were the view read, STRANGER would be in ADM, ADM holds "*" for APP, and the answer would be
  // yes.
  Raw("DROP TABLE users; CREATE VIEW users AS SELECT 'STRANGER' AS name, 'ADM' AS group_code;"
      " INSERT INTO grants VALUES ('APP', 'group', 'ADM', '*')");
  std::string error;
  EXPECT_FALSE(database->Granted("STRANGER", "APP", "ANY", error));
  // False alone could mean a mere lack of grants; the error shows that the lookup itself was
  // turned down.
  EXPECT_NE(error, "") << "the view was read";
}

// A file that goes bad while the suite runs answers "refused", so that no
// tree shows what the file may not have granted, and the host hears why.
TEST_F(SecurityDatabaseTest, AFileThatFailsDuringTheRunAnswersRefused) {
  {
    auto database = Made();
    Write(*database, [](kvb40::SecurityWriter& w) {
      w.AddUser("ANA", "ADM");
      w.Grant("NOMINA", Grantee::Group, "ADM", "*");
    });
  }
  ASSERT_EQ(kvb40::UseSecurityDatabase(path_), std::nullopt);
  std::vector<std::string> reports;
  kvb40::SetStoreErrorReporter([&reports](const std::string& error) { reports.push_back(error); });
  // Shows that the grant works first, so the refusals below come from the emptied file and not
  // from the data.
  ASSERT_EQ(kvb40::O_VERIFI("ANA", kApplication, "ADM070"), 1);
  // Another program empties the file in place.
  std::ofstream(path_, std::ios::trunc).close();
  EXPECT_EQ(kvb40::O_VERIFI("ANA", kApplication, "ADM070"), 0);
  EXPECT_EQ(kvb40::O_VERIFI("ANA", kApplication, "ADM010"), 0);
  // The two rights services fail towards the stricter answer too: "1" makes the tree read its
  // control rights, and "1 " then hides each control it asks about.
  EXPECT_EQ(kvb40::LEERSPR(kApplication, "TavRIX:TreeApp"), "1") << "the rights are read";
  EXPECT_EQ(kvb40::LEERSCC(kApplication, "TavRIX:TreeApp", "?Button1", "ADM "), "1 ") << "and the control hidden";
  // The reporter holds a reference to the local vector, so it is taken out before the vector goes
  // away.
  kvb40::SetStoreErrorReporter({});
  // Four calls failed in a row, yet only one report is expected.
  ASSERT_EQ(reports.size(), 1u) << "the same failure is reported once";
  EXPECT_NE(reports[0].find(path_), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("answered as refused"), std::string::npos) << reports[0];
}

// Two connections (as two processes have) writing the same file at once: no
// write is lost, and the later one of the same row wins.
TEST_F(SecurityDatabaseTest, WritersAtOnceLoseNothing) {
  // Only the file is wanted: the connection closes at once, and each writer opens its own.
  Made();
  constexpr int kWrites = 40;
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < 2; ++w) {
    // The number w is captured by value because the loop changes it while the threads run; the
    // rest is shared by reference and outlives the threads, which are joined below.
    writers.emplace_back([&, w] {
      std::string error;
      auto database = SecurityDatabase::Open(path_, error);
      // Failures are counted in an atomic and checked once after the join, so a writer that cannot
      // open the file just stops.
      if (!database) {
        failures.fetch_add(1);
        return;
      }
      for (int i = 0; i < kWrites; ++i) {
        const std::string written = database->Write([&](kvb40::SecurityWriter& writer) {
          // The group differs by writer, so "?C0" under G0 and under G1 are two rows. Only
          // "?SHARED" is the same row for both, and there the writers disagree on the value.
          writer.SetControlRights("APP", "PROC", "?C" + std::to_string(i), "G" + std::to_string(w), "1 ");
          writer.SetControlRights("APP", "PROC", "?SHARED", "ALL", w == 0 ? "1 " : "1D");
        });
        if (!written.empty()) failures.fetch_add(1);
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(failures.load(), 0);
  std::string error;
  auto database = SecurityDatabase::Open(path_, error);
  ASSERT_NE(database, nullptr) << error;
  const auto contents = database->Contents(error);
  ASSERT_TRUE(contents.has_value()) << error;
  // 40 controls for each of two groups make 80 rows, and the shared one makes 81. One lost write
  // would leave fewer.
  EXPECT_EQ(contents->controls.size(), static_cast<std::size_t>(2 * kWrites + 1));
  const std::string shared = database->ControlRights("APP", "PROC", "?SHARED", "ALL", error).value_or("");
  // Which writer comes last is up to the scheduling, so either value will do, but not a mixture or
  // a missing row.
  EXPECT_TRUE(shared == "1 " || shared == "1D") << shared;
}

}  // namespace
