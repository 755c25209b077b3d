// The security store in an SQLite file, what only a file does: what it
// refuses to open, what it never does to a file, and a name of any letters.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Gate.h"
#include "StoreBackends.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/kvb40/SecurityDatabase.h"
#include "siblings/kvb40/SecurityStore.h"
#include "tests/support/TestFolder.h"

namespace storetest {
namespace {

namespace fs = std::filesystem;
using kvb40::Grantee;
using kvb40::Making;
using kvb40::SecurityWriter;

std::string Utf8(const fs::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

class FileStoreTest : public ::testing::Test {
 protected:
  FileStoreTest() : folder_("store-file"), path_(folder_.Path() / "security.db"), locator_(Locator(Utf8(path_))) {}
  void TearDown() override { kvb40::Configure({}); }

  std::shared_ptr<kvb40::SecurityStore> Open(Making making, std::string& error) {
    return kvb40::OpenSecurityStore(locator_, making, error);
  }
  std::shared_ptr<kvb40::SecurityStore> Made() {
    std::string error;
    auto store = Open(Making::Yes, error);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }
  // Runs raw SQL on the file, as another program might have.
  void Raw(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Utf8(path_).c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
  }
  std::string Bytes() const { return (std::ostringstream() << std::ifstream(path_, std::ios::binary).rdbuf()).str(); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.Path())) names.push_back(Utf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
  }

  tavrix::test::TestFolder folder_;
  fs::path path_;
  kvb40::StoreLocator locator_;
};

TEST_F(FileStoreTest, NothingIsWrittenBesideTheFileAndAnEmptyFileIsMadeOnlyByMaking) {
  std::string error;
  EXPECT_EQ(Open(Making::No, error), nullptr);
  EXPECT_NE(error.find("no such security database"), std::string::npos) << error;
  EXPECT_TRUE(Files().empty()) << "opening a missing file made one";

  auto store = Made();
  ASSERT_EQ(store->Write([](SecurityWriter& w) {
    w.AddUser("ANA", "ADM");
    w.Grant("APP", Grantee::User, "ANA", "*");
  }),
            "");
  const auto rights = store->Rights("ana", "APP", "", error);
  ASSERT_NE(rights, nullptr) << error;
  EXPECT_EQ(rights->Refuses("X"), std::nullopt);
  EXPECT_EQ(Files(), std::vector<std::string>{"security.db"}) << "a journal or another file was left";
  // An empty file is no database of ours, and opening leaves it empty.
  store.reset();
  fs::remove(path_);
  std::ofstream(path_).close();
  EXPECT_EQ(Open(Making::No, error), nullptr);
  EXPECT_NE(error.find("holds no security database"), std::string::npos) << error;
  EXPECT_EQ(fs::file_size(path_), 0u);
  EXPECT_NE(Open(Making::Yes, error), nullptr) << "making fills an empty file with the schema";
}

TEST_F(FileStoreTest, RefusesWhatIsNotADatabaseOfThisSchemaAndLeavesItAsItIs) {
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* said;
  };
  const Case cases[] = {
      {"another schema version",
       [&] {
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
         std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(200);  // inside the first page, past the header
         file << std::string(3000, '\x5A');
       },
       "corrupt"},
      {"a folder", [&] { fs::create_directory(path_); }, "is not a file"},
      {"a table of other columns",
       [&] {
         Made();
         Raw("DROP TABLE users; CREATE TABLE users (name TEXT NOT NULL PRIMARY KEY, group_code TEXT NOT NULL,"
             " password TEXT) WITHOUT ROWID");
       },
       "its table users has other columns, keys or checks"},
      {"a table of other keys",
       [&] {
         Made();
         Raw("DROP TABLE read_rights; CREATE TABLE read_rights (application TEXT NOT NULL, procedure_key TEXT NOT"
             " NULL, value TEXT NOT NULL CHECK (length(value) = 1), PRIMARY KEY (application)) WITHOUT ROWID");
       },
       "its table read_rights has other columns, keys or checks"},
      {"a trigger of its own",
       [&] {
         Made();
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
    fs::remove_all(path_);
    c.make();
    const bool folder = fs::is_directory(path_);
    const std::string before = folder ? "" : Bytes();
    std::string error;
    EXPECT_EQ(Open(Making::No, error), nullptr);
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
    EXPECT_NE(error.find(locator_.Name()), std::string::npos) << "the error names the file: " << error;
    EXPECT_EQ(Open(Making::Yes, error), nullptr) << "making refuses it too";
    if (!folder) {
      EXPECT_EQ(Bytes(), before) << "the file was changed";
    }
  }
}

// Another program changes the file while it is open: its schema and its
// version are checked again before each write, so that one no longer ours is
// written nothing and a trigger planted in it never runs; a view put in place
// of a table is never read.
TEST_F(FileStoreTest, AFileChangedWhileOpenIsWrittenNothingAndRunsNoCodeOfItsOwn) {
  struct Case {
    const char* what;
    const char* sql;
    const char* said;
  };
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
    auto store = Made();
    ASSERT_EQ(store->Write([](SecurityWriter& w) { w.AddUser("STRANGER", "NONE"); }), "");
    Raw(c.sql);
    const std::string before = Bytes();
    const std::string error =
        store->Write([](SecurityWriter& w) { w.SetControlRights("APP", "PROC", "?BUTTON4", "ADM", "1 "); });
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
    EXPECT_NE(error.find(locator_.Name()), std::string::npos) << error;
    EXPECT_TRUE(Bytes() == before) << "the file was written";
  }

  fs::remove_all(path_);
  auto store = Made();
  Raw("DROP TABLE users; CREATE VIEW users AS SELECT 'STRANGER' AS name, 'ADM' AS group_code;"
      " INSERT INTO grants VALUES ('APP', 'group', 'ADM', '*')");
  std::string error;
  EXPECT_EQ(store->Rights("STRANGER", "APP", "", error), nullptr);
  EXPECT_NE(error, "") << "the view was read";
}

#if !defined(_WIN32)
// Every caller has a connection of its own; one opened after the file was
// replaced (Linux lets a program replace a file another has open) is not to
// another file than the store's: it answers nothing, as a save does.
TEST_F(FileStoreTest, AConnectionOpenedLaterIsToTheFileThatWasOpened) {
  auto store = Made();
  ASSERT_EQ(store->Write([](SecurityWriter& w) { w.AddUser("ANA", "ADM"); }), "");
  fs::copy_file(path_, Utf8(path_) + ".new");
  fs::rename(Utf8(path_) + ".new", path_);
  // Two callers at once: the second needs a connection of its own.
  Gate writing, release;
  std::thread slow([&] {
    store->Write([&](SecurityWriter& w) {
      w.AddUser("BETO", "CONT");
      writing.Open();
      release.Wait();
    });
  });
  ASSERT_TRUE(writing.Wait());
  std::string error;
  EXPECT_EQ(store->Rights("ANA", "APP", "", error), nullptr);
  release.Open();
  slow.join();
  EXPECT_NE(error.find("is no longer the file that was opened"), std::string::npos) << error;
}
#endif

// A name of accents and blanks, as a Windows folder "Área de trabajo" has,
// reaches the file system as it is, on Linux and on Windows alike.
TEST_F(FileStoreTest, AFileOfAnyNameIsThatFile) {
  const fs::path folder = folder_.Path() / u8"\u00C1rea de trabajo";
  fs::create_directory(folder);
  const fs::path path = folder / u8"seguridad \u00F1and\u00FA.db";
  const kvb40::StoreLocator locator = Locator(Utf8(path));
  std::string error;
  auto store = kvb40::OpenSecurityStore(locator, Making::Yes, error);
  ASSERT_NE(store, nullptr) << error;
  ASSERT_EQ(store->Write([](SecurityWriter& w) { w.AddUser("ANA", "ADM"); }), "");
  EXPECT_TRUE(fs::is_regular_file(path)) << "the file has another name";
  EXPECT_EQ(store->Name(), Utf8(path));
  store.reset();
  ASSERT_EQ(kvb40::UseSecurityStore(locator), std::nullopt);
  EXPECT_EQ(kvb40::CurrentSecurityStore()->GroupOf("ANA", error), "ADM") << error;
  // A missing file of such a name is named as it is.
  EXPECT_EQ(kvb40::OpenSecurityStore(Locator(Utf8(folder / u8"otra \u00E9.db")), Making::No, error), nullptr);
  EXPECT_EQ(error.rfind(Utf8(folder / u8"otra \u00E9.db") + ": no such security database", 0), 0u) << error;
}

}  // namespace
}  // namespace storetest
