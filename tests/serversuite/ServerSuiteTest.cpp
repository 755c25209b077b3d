// The suite with its rights on a database server, through the real program
// and the tests' own PostgreSQL server: the README's worked example, what
// the suite refuses and says, the role that may only read, the password
// that is never shown, and (on Linux, where a test can stop the server and
// read its log) a server lost during the run, the statements a tree costs,
// and eight suites saving at once.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/console/SecurityTesting.h"
#include "tests/console/StateQueries.h"
#include "tests/console/SuiteProcess.h"
#include "tests/console/WorkedExample.h"
#include "tests/support/PostgresServer.h"
#include "tests/support/TestFolder.h"

namespace console::testing {
namespace {

using tavrix::test::PostgresRole;
using tavrix::test::PostgresServer;

constexpr const char* kApplication = "CONTA";
constexpr const char* kPassword = "TAVRIX_SECURITY_DB_PASSWORD";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ServerSuite : public ::testing::Test {
 protected:
  // "odbc:" and a role's connection string without its password, which the
  // suite is given in the environment: off the command line.
  std::string Bare(const PostgresRole& role) const {
    const std::string full = server_.ConnectionString(role);
    return "odbc:" + full.substr(0, full.find(";PWD="));
  }
  // The name every message gives the server: the connection string without
  // its password.
  std::string Name(const PostgresRole& role) const { return Bare(role); }
  SuiteStart As(const PostgresRole& role) const {
    return SuiteStart{{std::string(kPassword) + "=" + role.password}, ""};
  }

  // Nothing the program printed holds a password of the server's.
  void NothingShows(const SuiteRun& run) {
    for (const PostgresRole* role : {&server_.Admin(), &server_.Reader()}) {
      EXPECT_EQ(run.out.find(role->password), std::string::npos) << "a password on standard output";
      EXPECT_EQ(run.err.find(role->password), std::string::npos) << "a password on standard error: " << run.err;
    }
  }
  SuiteRun Security(std::vector<std::string> arguments, const PostgresRole* role = nullptr) {
    const PostgresRole& as = role ? *role : server_.Admin();
    arguments.insert(arguments.begin(), {"security", "--db", Bare(as)});
    SuiteRun run = RunSuite(arguments, "", As(as));
    NothingShows(run);
    return run;
  }
  void MustSecurity(const std::vector<std::string>& arguments) {
    const SuiteRun run = Security(arguments);
    ASSERT_EQ(run.exit_code, 0) << run.err << run.out;
  }
  void TwoUsers() {
    AddTwoUsers(kApplication, [this](const std::vector<std::string>& command) { MustSecurity(command); });
  }
  SuiteRun Suite(const std::string& user, const std::string& script, const PostgresRole* role = nullptr,
                 std::vector<std::string> more = {}) {
    const PostgresRole& as = role ? *role : server_.Admin();
    std::vector<std::string> arguments = {"--json", "--security-db", Bare(as),    "--user",
                                          user,     "--application", kApplication};
    arguments.insert(arguments.end(), more.begin(), more.end());
    SuiteRun run = RunSuite(arguments, script, As(as));
    NothingShows(run);
    return run;
  }
  std::string Listing() {
    const SuiteRun run = Security({"list"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return run.out;
  }

  PostgresServer server_;
};

// The README's worked example, with the server in place of the file: the
// same commands, the same trees, the same listing.
TEST_F(ServerSuite, TheWorkedExampleOfTheReadmeRunsWithAServer) {
  const WorkedExample example = ReadWorkedExample(TAVRIX_SOURCE_DIR "/README.md");
  ASSERT_TRUE(example.complete) << "the README's worked example was not found whole";
  for (std::vector<std::string> command : example.commands) {
    command.erase(command.begin(), command.begin() + 3);  // "security --db security.db"
    const SuiteRun run = Security(command);
    ASSERT_EQ(run.exit_code, 0) << run.err;
  }
  const SuiteRun defined = Suite("ana", example.script);
  ASSERT_EQ(defined.exit_code, 0) << defined.err;
  for (const Json& state : defined.States()) EXPECT_FALSE(state.contains("error")) << state["error"];
  EXPECT_EQ(RightShown(Suite("beto", "").States().at(0), "?BUTTON4"), "hidden");
  EXPECT_EQ(RightShown(Suite("ana", "").States().at(0), "?BUTTON4"), "normal");
  const std::vector<std::string> listing = Lines(Listing());
  ASSERT_FALSE(listing.empty());
  EXPECT_EQ(listing[0], "security database \"" + Name(server_.Admin()) + "\" (schema version 1)");
  std::string rest;
  for (std::size_t i = 1; i < listing.size(); ++i) rest += listing[i] + "\n";
  EXPECT_EQ(rest, example.listing);
}

// Only the security subcommand makes the tables: a server without them is
// refused, saying which command makes them.
TEST_F(ServerSuite, AServerWithoutTheTablesIsRefusedSayingWhichCommandMakesThem) {
  const std::string said = "tavrix-suite: " + Name(server_.Admin()) +
                           ": holds no security database (tavrix-suite security --db '" + Name(server_.Admin()) +
                           "' ... makes one)\n";
  const SuiteRun suite = Suite("Ana", "");
  EXPECT_EQ(suite.exit_code, 7);
  EXPECT_EQ(suite.err, said);
  EXPECT_EQ(suite.out, "");
  const SuiteRun listed = Security({"list"});
  EXPECT_EQ(listed.exit_code, 7);
  EXPECT_EQ(listed.err, "tavrix-suite: security: " + said.substr(std::string("tavrix-suite: ").size()));
  TwoUsers();
  const SuiteRun made = Suite("Ana", "");
  EXPECT_EQ(made.exit_code, 0) << made.err;
  EXPECT_EQ(made.States().at(0)["shared"]["KVB:GRUPO"], "ADM ");
}

// A server that cannot be used ends the suite and the subcommand at once,
// exit 7, with one line that names it and never its password.
TEST_F(ServerSuite, AServerThatCannotBeUsedEndsTheSuiteInOneLineWithoutItsPassword) {
  TwoUsers();
  const std::string bare = Bare(server_.Admin());
  const auto with = [&](const std::string& key, const std::string& value) {
    const std::size_t at = bare.find(key + "=");
    const std::size_t end = bare.find(';', at);
    return bare.substr(0, at) + key + "=" + value + (end == std::string::npos ? "" : bare.substr(end));
  };
  const struct {
    const char* what;
    std::string db;
    std::string password;
  } cases[] = {
      {"unreachable", with("Port", "1"), server_.Admin().password},
      {"a wrong password", bare, server_.Admin().password + "x"},
      {"a missing database", with("Database", "nothing_here"), server_.Admin().password},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SuiteStart start{{std::string(kPassword) + "=" + c.password}, ""};
    for (const bool subcommand : {false, true}) {
      const SuiteRun run = subcommand ? RunSuite({"security", "--db", c.db, "list"}, "", start)
                                      : RunSuite({"--json", "--security-db", c.db, "--user", "Ana"}, "", start);
      EXPECT_EQ(run.exit_code, 7) << run.err;
      const std::string prefix = std::string("tavrix-suite: ") + (subcommand ? "security: " : "") + c.db + ": ";
      EXPECT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
      EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
      EXPECT_EQ(run.err.find(c.password), std::string::npos) << run.err;
      EXPECT_EQ(run.out, "");
    }
  }
}

// The password: on the command line it works and draws one line of warning;
// from the environment, a DSN or a profile it draws none. It never shows.
TEST_F(ServerSuite, APasswordOnTheCommandLineWorksWithOneLineOfWarning) {
  TwoUsers();
  const std::string warning_start = "tavrix-suite: warning: ";
  const std::string full = "odbc:" + server_.ConnectionString(server_.Admin());
  const SuiteRun given = RunSuite({"--json", "--security-db", full, "--user", "Ana"}, "", SuiteStart{});
  EXPECT_EQ(given.exit_code, 0) << given.err;
  const std::vector<std::string> said = Lines(given.err);
  ASSERT_EQ(said.size(), 1u) << given.err;
  EXPECT_EQ(said[0].rfind(warning_start + "--security-db has a password on the command line", 0), 0u) << said[0];
  NothingShows(given);
  const SuiteRun listed = RunSuite({"security", "--db", full, "list"}, "", SuiteStart{});
  EXPECT_EQ(listed.exit_code, 0) << listed.err;
  EXPECT_EQ(Lines(listed.err).size(), 1u) << listed.err;
  EXPECT_EQ(listed.err.rfind(warning_start + "--db has a password on the command line", 0), 0u) << listed.err;
  NothingShows(listed);

  // A DSN of the server's own odbc.ini, and a profile.
  const SuiteRun dsn = RunSuite({"--json", "--security-db", "odbc:" + server_.Dsn(server_.Admin()), "--user", "Ana"},
                                "", SuiteStart{server_.Environment(), ""});
  EXPECT_EQ(dsn.exit_code, 0) << dsn.err;
  EXPECT_EQ(dsn.err, "");
  tavrix::test::TestFolder folder("server-suite");
  const std::filesystem::path profile = folder.Path() / "suite.profile";
  std::ofstream(profile) << "security-db = " << full << "\nuser = Ana\njson\n";
  const std::u8string profile_name = profile.u8string();
  const SuiteRun profiled =
      RunSuite({"--profile", std::string(profile_name.begin(), profile_name.end())}, "", SuiteStart{});
  EXPECT_EQ(profiled.exit_code, 0) << profiled.err;
  EXPECT_EQ(profiled.err, "") << "the profile keeps it off the command line";
  EXPECT_EQ(profiled.States().at(0)["shared"]["KVB:GRUPO"], "ADM ");
  NothingShows(profiled);
}

// Who may change the rights is the server's to say: a workstation connected
// as a role that may only read gets every answer, and has its saves refused
// with a message, as a read-only file has.
TEST_F(ServerSuite, ARoleThatMayOnlyReadGetsEveryAnswerAndHasItsSavesRefused) {
  TwoUsers();
  MustSecurity({"control", "--application", kApplication, "--procedure", "TavRIX:TreeApp", "--control", "?Button4",
                "--group", "ADM", "--right", "1"});
  MustSecurity({"read-rights", "--application", kApplication, "--procedure", "TavRIX:TreeApp", "--value", "1"});
  const PostgresRole& reader = server_.Reader();
  const std::string refused = Name(reader) + ": the role " + reader.name +
                              " may only read the rights here (the server grants it no change of them)";
  const SuiteRun run = Suite("Ana", "key alt+f12\nanswer yes\nright ?Button7 disabled\nsave\n", &reader);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_EQ(states.size(), 6u) << run.out;
  EXPECT_EQ(RightShown(states[0], "?BUTTON4"), "hidden") << "the answers come from the server";
  EXPECT_EQ(states[0]["shared"]["KVB:GRUPO"], "ADM ");
  EXPECT_EQ(states[4].value("error", ""), "save: " + refused + ": nothing was saved");
  EXPECT_NE(states[2]["windows"][0]["security"]["status"].get<std::string>().find("solo lectura"), std::string::npos);
  const SuiteRun added = Security({"user", "add", "Carla", "--group", "CONT"}, &reader);
  EXPECT_EQ(added.exit_code, 7);
  EXPECT_EQ(added.err, "tavrix-suite: security: " + refused + "; nothing was written\n");
  const SuiteRun listed = Security({"list"}, &reader);
  EXPECT_EQ(listed.exit_code, 0) << listed.err;
  EXPECT_EQ(Lines(listed.out).at(0), "security database \"" + Name(reader) + "\" (schema version 1, read-only)");
  EXPECT_EQ(Listing().find("CARLA"), std::string::npos);
  EXPECT_EQ(Listing().find("?BUTTON7"), std::string::npos);
}

#if !defined(_WIN32)

// The statements the server was given since `from` bytes of its log.
std::vector<std::string> StatementsSince(const PostgresServer& server, std::size_t from) {
  std::vector<std::string> statements;
  for (const std::string& line : Lines(server.Log().substr(from))) {
    if (line.find(" LOG:  statement: ") != std::string::npos || line.find(" LOG:  execute ") != std::string::npos) {
      statements.push_back(line.substr(line.find(" LOG:  ") + 7));
    }
  }
  return statements;
}

// Opening a tree costs the server at most two round trips however many
// entries the tree has: its rights are read at once when it opens.
TEST_F(ServerSuite, OpeningATreeCostsTheServerAtMostTwoStatements) {
  TwoUsers();
  MustSecurity({"read-rights", "--application", kApplication, "--procedure", "TavRIX:TreeApp", "--value", "1"});
  LiveSuite suite({"--json", "--security-db", Bare(server_.Admin()), "--user", "Ana", "--application", kApplication},
                  "", As(server_.Admin()));
  ASSERT_TRUE(suite.Started());
  ASSERT_TRUE(suite.WaitForLines(1));
  const std::size_t before = server_.Log().size();
  suite.Send("open\n");
  ASSERT_TRUE(suite.WaitForLines(2));
  const std::vector<std::string> statements = StatementsSince(server_, before);
  const SuiteRun run = suite.Finish();
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_GE(states.size(), 2u);
  EXPECT_EQ(states[1]["tree"]["thread"], 3) << "a second tree opened";
  EXPECT_GE(EventsOf(states[1], "call").size(), 17u) << "the tree asked about every entry and control";
  std::string log;
  for (const std::string& statement : statements) log += statement + "\n";
  EXPECT_LE(statements.size(), 2u) << log;
  EXPECT_GE(statements.size(), 1u) << "the tree asked the server nothing";
}

// The server lost while the suite runs: the trees opened meanwhile are
// refused (said once on standard error), a save is refused and writes
// nothing, and once the server is back the next tree gets the real answers,
// without starting again.
TEST_F(ServerSuite, AServerLostDuringTheRunRefusesUntilItIsBack) {
  TwoUsers();
  LiveSuite suite({"--json", "--security-db", Bare(server_.Admin()), "--user", "Ana", "--application", kApplication},
                  "", As(server_.Admin()));
  ASSERT_TRUE(suite.Started());
  suite.Send("key alt+f12\nanswer yes\nright ?Button7 disabled\n");
  ASSERT_TRUE(suite.WaitForLines(4));
  server_.Stop();
  suite.Send("save\nopen\nopen\n");
  const bool refused = suite.WaitForLines(7);
  server_.Start();
  ASSERT_TRUE(refused);
  suite.Send("open\n");
  ASSERT_TRUE(suite.WaitForLines(8));
  const SuiteRun run = suite.Finish();
  NothingShows(run);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_GE(states.size(), 8u) << run.out;
  const std::string name = Name(server_.Admin());
  const std::string saved = states[4].value("error", "");
  EXPECT_EQ(saved.rfind("save: " + name + ": ", 0), 0u) << saved;
  EXPECT_TRUE(saved.ends_with(": nothing was saved")) << saved;
  for (std::size_t tree : {5u, 6u}) {
    EXPECT_EQ(states[tree]
                  .value("error", "")
                  .rfind("the tree window was refused to user Ana: the security database could not answer: " + name, 0),
              0u)
        << states[tree].dump().substr(0, 400);
  }
  EXPECT_FALSE(states[7].contains("error")) << states[7]["error"];
  EXPECT_EQ(states[7]["tree"]["thread"], 5) << "the tree after the server came back";
  const std::vector<std::string> said = Lines(run.err);
  ASSERT_EQ(said.size(), 1u) << "the failure is said once: " << run.err;
  EXPECT_EQ(said[0].rfind("tavrix-suite: " + name + ": ", 0), 0u) << said[0];
  EXPECT_TRUE(said[0].ends_with("; answered as refused")) << said[0];
  EXPECT_EQ(Listing().find("?BUTTON7"), std::string::npos) << "the save during the outage wrote something";
}

// Eight suites saving into one server at the same time: every save lands;
// then, with the security definition open in all of them, each saves the
// same control in turn, and the later save wins.
TEST_F(ServerSuite, EightSuitesSavingAtOnceLoseNothingAndTheLaterSaveWins) {
  TwoUsers();
  constexpr int kSuites = 8;
  constexpr int kRounds = 6;
  const char* controls[] = {"?Button1", "?loc:find", "?Button7", "?Button4"};
  std::vector<std::unique_ptr<LiveSuite>> suites;
  for (int i = 0; i < kSuites; ++i) {
    suites.push_back(
        std::make_unique<LiveSuite>(std::vector<std::string>{"--json", "--security-db", Bare(server_.Admin()), "--user",
                                                             "Ana", "--application", kApplication},
                                    "", As(server_.Admin())));
    ASSERT_TRUE(suites.back()->Started());
  }
  // All at once: each its own group's rights, saved round after round.
  std::size_t lines = 3 + 2 * kRounds;
  for (int i = 0; i < kSuites; ++i) {
    std::string script = "key alt+f12\nanswer yes\n";
    for (int round = 0; round < kRounds; ++round) {
      script += std::string("right ") + controls[round % 4] + (round % 2 == 0 ? " hidden G" : " disabled G") +
                std::to_string(i) + "\nsave\n";
    }
    suites[i]->Send(script);
  }
  for (auto& suite : suites) ASSERT_TRUE(suite->WaitForLines(lines));
  // Every definition holds the same control changed, each to its own right;
  // the saves come one after another.
  for (int i = 0; i < kSuites; ++i) {
    suites[i]->Send(std::string("right ?Button8 ") + (i % 2 == 0 ? "hidden" : "disabled") + " ALL\n");
  }
  ++lines;
  for (auto& suite : suites) ASSERT_TRUE(suite->WaitForLines(lines));
  ++lines;
  for (auto& suite : suites) {
    suite->Send("save\n");
    ASSERT_TRUE(suite->WaitForLines(lines));
  }
  for (auto& suite : suites) {
    const SuiteRun run = suite->Finish();
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (const Json& state : run.States()) EXPECT_FALSE(state.contains("error")) << state.dump().substr(0, 300);
  }
  const std::string listing = Listing();
  for (int i = 0; i < kSuites; ++i) {
    for (int round = kRounds - 4; round < kRounds; ++round) {
      std::string control = controls[round % 4];
      for (char& c : control) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const std::string row = "control \"" + control + "\" group \"G" + std::to_string(i) + "\" right \"" +
                              (round % 2 == 0 ? "1 " : "1D") + "\"";
      EXPECT_NE(listing.find(row), std::string::npos) << row << "\n" << listing;
    }
  }
  EXPECT_NE(listing.find("control \"?BUTTON8\" group \"ALL\" right \"1D\""), std::string::npos)
      << "the last save was of ?Button8 disabled\n"
      << listing;
}

#endif

}  // namespace
}  // namespace console::testing
