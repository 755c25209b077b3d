// The SQLite that each build links (Debian's library on Linux, Debian's
// source compiled with MinGW on Windows): a file of a name with accents and
// blanks, and the options both builds must share.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// SQLite takes file names in UTF-8; on Windows a name comes wide (the
// command line, the file dialogs), and its UTF-8 form is what reaches
// sqlite3_open_v2, which opens it again with the wide API.
std::string Utf8Name(const fs::path& path) {
  std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

// One connection, closed at the end of the scope.
class Connection {
 public:
  explicit Connection(const fs::path& file) {
    int status = sqlite3_open_v2(Utf8Name(file).c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (status != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << Utf8Name(file) << ": " << sqlite3_errstr(status);
    }
  }
  ~Connection() { sqlite3_close(db_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << (message ? message : "");
    }
    sqlite3_free(message);
  }
  void InsertName(const std::string& name) {
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, "INSERT INTO users (name) VALUES (?1)", -1, &statement, nullptr), SQLITE_OK);
    sqlite3_bind_text(statement, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM users ORDER BY name", -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sqlite3_errmsg(db_);
      return names;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
      names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                         static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    return names;
  }

 private:
  sqlite3* db_ = nullptr;
};

std::vector<fs::path> Entries(const fs::path& folder) {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path().filename());
  return entries;
}

TEST(SqliteFile, ANameWithAccentsAndBlanksIsTheFileOnDisk) {
  tavrix::test::TestFolder temp("sqlite");
  // "Área de trabajo": a desktop folder as Spanish Windows names it.
  const fs::path folder = temp.Path() / fs::path(u8"\u00c1rea de trabajo");
  fs::create_directory(folder);
  const fs::path file = folder / "seguridad.db";
  const std::string user =
      "PE\xc3\x91"
      "A";  // "PEÑA" in UTF-8
  {
    Connection db(file);
    db.Execute("CREATE TABLE users (name TEXT NOT NULL PRIMARY KEY) WITHOUT ROWID");
    db.InsertName(user);
  }
  // Read back through a connection of its own: the row is in the file, not in
  // a cache of the first connection.
  {
    Connection db(file);
    EXPECT_EQ(db.Names(), std::vector<std::string>{user});
  }
  // The folder that SQLite wrote into is the one of the accented name (a
  // name taken as ANSI would have failed to open or made another one), and
  // it holds the file alone: the journal went with the transaction.
  EXPECT_EQ(Entries(temp.Path()), std::vector<fs::path>{fs::path(u8"\u00c1rea de trabajo")});
  EXPECT_EQ(Entries(folder), std::vector<fs::path>{fs::path("seguridad.db")});
  EXPECT_GT(fs::file_size(file), 0u);
}

// Options of Debian's own build that change what SQL or the API does; the
// Windows build sets the same (cmake/SQLite.cmake), so that a file behaves
// alike in both. The larger default page size is a patch of Debian's source
// package: found on Windows, it shows the source was Debian's.
TEST(SqliteLibrary, SharesTheOptionsOfDebiansBuild) {
  EXPECT_EQ(sqlite3_libversion_number(), SQLITE_VERSION_NUMBER) << "the library is not the one of its header";
  EXPECT_EQ(sqlite3_threadsafe(), 1) << "connections are used from more than one thread";
  for (const char* option : {"THREADSAFE=1", "SECURE_DELETE", "USE_URI", "LIKE_DOESNT_MATCH_BLOBS",
                             "MAX_SCHEMA_RETRY=25", "MAX_VARIABLE_NUMBER=250000", "ENABLE_COLUMN_METADATA",
                             "ENABLE_MATH_FUNCTIONS", "MAX_DEFAULT_PAGE_SIZE=32768"}) {
    EXPECT_TRUE(sqlite3_compileoption_used(option)) << option;
  }
}

}  // namespace
