// A company's rights moved from a file to the server that every workstation
// shares, and back, through the real program's `security ... copy-to`: the
// server lists what the file listed, a server that already holds rights is
// refused unless the copy replaces them, a role that may only read is
// refused, and a copy that the server refuses half way leaves it as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/console/SecurityTesting.h"
#include "tests/console/SuiteProcess.h"
#include "tests/support/OdbcSql.h"
#include "tests/support/PostgresServer.h"
#include "tests/support/TestFolder.h"

namespace console::testing {
namespace {

using tavrix::test::PostgresRole;
using tavrix::test::PostgresServer;

constexpr const char* kPassword = "TAVRIX_SECURITY_DB_PASSWORD";

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

// A listing without its first line, which names the store.
std::string Rows(const std::string& listing) { return listing.substr(listing.find('\n') + 1); }

class ServerCopy : public ::testing::Test {
 protected:
  // "odbc:" and a role's connection string without its password, which the
  // program is given in the environment.
  std::string Bare(const PostgresRole& role) const {
    const std::string full = server_.ConnectionString(role);
    return "odbc:" + full.substr(0, full.find(";PWD="));
  }
  // tavrix-suite security --db DB ARGS..., with the role's password in the
  // environment; nothing it prints shows a password.
  SuiteRun Security(const std::string& db, const std::vector<std::string>& arguments,
                    const PostgresRole* role = nullptr) {
    std::vector<std::string> line = {"security", "--db", db};
    line.insert(line.end(), arguments.begin(), arguments.end());
    const PostgresRole& as = role ? *role : server_.Admin();
    SuiteRun run = RunSuite(line, "", SuiteStart{{std::string(kPassword) + "=" + as.password}, ""});
    for (const PostgresRole* any : {&server_.Admin(), &server_.Reader()}) {
      EXPECT_EQ(run.out.find(any->password), std::string::npos) << "a password on standard output: " << run.out;
      EXPECT_EQ(run.err.find(any->password), std::string::npos) << "a password on standard error: " << run.err;
    }
    return run;
  }
  void MustSecurity(const std::string& db, const std::vector<std::string>& arguments) {
    const SuiteRun run = Security(db, arguments);
    ASSERT_EQ(run.exit_code, 0) << run.err << run.out;
  }
  std::string Listing(const std::string& db) {
    const SuiteRun run = Security(db, {"list"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return run.out;
  }
  // The file of a company: every kind of row, a name with an accent among them.
  void Company() {
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"user", "add", "Ana", "--group", "ADM"},
             {"user", "add", "Beto", "--group", "CONT"},
             {"user", "add", "Ñandú", "--group", "CONT"},
             {"grant", "--application", "CONTA", "--group", "ADM", "--procedure", "*"},
             {"grant", "--application", "CONTA", "--group", "CONT", "--procedure", "TavRIX:TreeApp"},
             {"grant", "--application", "CONTA", "--user", "Beto", "--procedure", "NUX:BRWTHY"},
             {"read-rights", "--application", "CONTA", "--procedure", "TavRIX:TreeApp", "--value", "1"},
             {"control", "--application", "CONTA", "--procedure", "TavRIX:TreeApp", "--control", "?Button4", "--group",
              "CONT", "--right", "1"},
             {"control", "--application", "CONTA", "--procedure", "TavRIX:TreeApp", "--control", "?Button7", "--group",
              "CONT", "--right", "1D"},
         }) {
      MustSecurity(file_, command);
    }
  }
  // The server's own rights, which are not the file's.
  void ServerHoldsOthers() {
    const std::string server = Bare(server_.Admin());
    MustSecurity(server, {"user", "add", "Carla", "--group", "VIS"});
    MustSecurity(server, {"grant", "--application", "OTRA", "--group", "VIS", "--procedure", "*"});
    MustSecurity(server, {"control", "--application", "OTRA", "--procedure", "P", "--control", "?B", "--group", "VIS",
                          "--right", "1"});
  }

  PostgresServer server_;
  tavrix::test::TestFolder folder_{"server-copy"};
  const std::string file_ = Utf8(folder_.Path() / "security.db");
};

TEST_F(ServerCopy, AFileCopiedToTheServerListsTheSameAndCopiesBack) {
  Company();
  const std::string server = Bare(server_.Admin());
  const SuiteRun copied = Security(file_, {"copy-to", "--db", server});
  ASSERT_EQ(copied.exit_code, 0) << copied.err;
  EXPECT_EQ(copied.out, "copied 3 users, 3 grants, 1 read right and 2 control rights from " + Quoted(file_) + " into " +
                            Quoted(server) + "\n");
  EXPECT_EQ(copied.err, "");
  const std::string listed = Listing(file_);
  EXPECT_EQ(Rows(Listing(server)), Rows(listed));

  // Back into a file that is not there yet, from the server named with its
  // password on the command line: it works, warned of in one line.
  const std::string back = Utf8(folder_.Path() / "back.db");
  const SuiteRun returned =
      Security("odbc:" + server_.ConnectionString(server_.Admin()), {"copy-to", "--db", back, "--replace"});
  ASSERT_EQ(returned.exit_code, 0) << returned.err;
  EXPECT_EQ(returned.out, "copied 3 users, 3 grants, 1 read right and 2 control rights from " + Quoted(server) +
                              " into " + Quoted(back) + ", in place of what it held\n");
  EXPECT_EQ(returned.err.rfind("tavrix-suite: warning: --db has a password on the command line", 0), 0u)
      << returned.err;
  EXPECT_EQ(returned.err.find('\n'), returned.err.size() - 1) << "one line: " << returned.err;
  EXPECT_EQ(Listing(back), "security database " + Quoted(back) + " (schema version 1)\n" + Rows(listed));
}

// What the target holds is kept, said and left as it is, unless the copy is
// asked to replace it; a role that may only read is refused even then.
TEST_F(ServerCopy, AServerThatHoldsRightsIsRefusedUnlessTheCopyReplacesThem) {
  Company();
  ServerHoldsOthers();
  const std::string server = Bare(server_.Admin());
  const std::string before = Listing(server);

  const std::string reader = Bare(server_.Reader());
  const SuiteRun read_only = Security(file_, {"copy-to", "--db", reader, "--replace"}, &server_.Reader());
  EXPECT_EQ(read_only.exit_code, 7);
  EXPECT_EQ(read_only.err, "tavrix-suite: security: " + reader + ": the role " + server_.Reader().name +
                               " may only read the rights here (the server grants it no change of them); nothing "
                               "was written\n");
  EXPECT_EQ(read_only.out, "");

  const SuiteRun refused = Security(file_, {"copy-to", "--db", server});
  EXPECT_EQ(refused.exit_code, 7);
  EXPECT_EQ(refused.err, "tavrix-suite: security: " + server +
                             ": already holds 1 user, 1 grant, 0 read rights and 1 control right; nothing was copied "
                             "(copy-to --replace replaces what it holds)\n");
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(Listing(server), before);

  const SuiteRun replaced = Security(file_, {"copy-to", "--db", server, "--replace"});
  ASSERT_EQ(replaced.exit_code, 0) << replaced.err;
  EXPECT_TRUE(replaced.out.ends_with(", in place of what it held\n")) << replaced.out;
  EXPECT_EQ(Rows(Listing(server)), Rows(Listing(file_)));
}

// The server refuses the second control right it is given (a trigger its
// administrator made): by then the copy has removed what the server held
// and written every user and grant, and all of it is rolled back.
TEST_F(ServerCopy, ACopyThatTheServerRefusesHalfWayLeavesItAsItWas) {
  Company();
  ServerHoldsOthers();
  const std::string server = Bare(server_.Admin());
  const std::string admin = server_.ConnectionString(server_.Admin());
  ASSERT_EQ(tavrix::test::OdbcSql(admin,
                                  "CREATE FUNCTION one_control_right() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                                  " IF (SELECT count(*) FROM control_rights) > 0 THEN"
                                  " RAISE EXCEPTION 'this server takes one control right at most'; END IF;"
                                  " RETURN NEW; END $$"),
            "");
  ASSERT_EQ(tavrix::test::OdbcSql(admin,
                                  "CREATE TRIGGER one_control_right BEFORE INSERT ON control_rights"
                                  " FOR EACH ROW EXECUTE FUNCTION one_control_right()"),
            "");
  const std::string before = Listing(server);
  const SuiteRun copy = Security(file_, {"copy-to", "--db", server, "--replace"});
  EXPECT_EQ(copy.exit_code, 7);
  EXPECT_EQ(copy.err.rfind("tavrix-suite: security: " + server + ": ", 0), 0u) << copy.err;
  EXPECT_NE(copy.err.find("this server takes one control right at most"), std::string::npos) << copy.err;
  EXPECT_TRUE(copy.err.ends_with("; nothing was written\n")) << copy.err;
  EXPECT_EQ(copy.err.find('\n'), copy.err.size() - 1) << "one line: " << copy.err;
  EXPECT_EQ(copy.out, "");
  EXPECT_EQ(Listing(server), before);
}

}  // namespace
}  // namespace console::testing
