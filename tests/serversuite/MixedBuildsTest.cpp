// Workstations of both builds on one server: Linux suites and Windows
// suites (the Windows build under Wine) sharing the rights of one
// PostgreSQL server. A Linux program, since only Linux starts the server and
// Wine's programs alike; `make test-windows` runs it (tests/CMakeTests.cmake)
// with the Windows suite and Wine's loader in TAVRIX_WINDOWS_SUITE and
// TAVRIX_WINE_LOADER. Without them it has nothing to run.

#include <gtest/gtest.h>

#if !defined(_WIN32)

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/console/SecurityTesting.h"
#include "tests/console/StateQueries.h"
#include "tests/console/SuiteProcess.h"
#include "tests/console/WorkedExample.h"
#include "tests/support/PostgresServer.h"

namespace console::testing {
namespace {

using tavrix::test::PostgresServer;

constexpr const char* kApplication = "CONTA";

enum class Build { Linux, Windows };
const char* NameOf(Build build) { return build == Build::Linux ? "Linux" : "Windows"; }

class MixedBuilds : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* suite = std::getenv("TAVRIX_WINDOWS_SUITE");
    const char* wine = std::getenv("TAVRIX_WINE_LOADER");
    if (suite == nullptr || wine == nullptr) GTEST_SKIP() << "the Windows build is run by make test-windows";
    windows_suite_ = suite;
    wine_ = wine;
    const std::string full = server_.ConnectionString(server_.Admin());
    db_ = "odbc:" + full.substr(0, full.find(";PWD="));
    // The first program of a Wine session starts Wine's own processes
    // (services, explorer), which keep its standard handles open for as long
    // as they run: a suite's output pipe would never end. A Windows suite of
    // the test's own, without any pipe of the test, is that first program and
    // keeps them running until the test's end.
    SuiteStart quiet = Start(Build::Windows);
    quiet.shell += " >/dev/null 2>&1";
    keeper_ = std::make_unique<LiveSuite>(std::vector<std::string>{"--json"}, "", quiet);
    quiet.shell += " </dev/null";
    ASSERT_EQ(RunSuite({"--version"}, "", quiet, std::chrono::seconds(120)).exit_code, 0);
  }
  void TearDown() override {
    if (keeper_) keeper_->Finish(std::chrono::seconds(120));
  }
  // How a suite of that build starts: the password in its environment, and
  // the Windows program run by Wine.
  SuiteStart Start(Build build) const {
    SuiteStart start{{std::string("TAVRIX_SECURITY_DB_PASSWORD=") + server_.Admin().password}, ""};
    if (build == Build::Windows) start.shell = "exec '" + wine_ + "' '" + windows_suite_ + "' \"$@\"";
    return start;
  }
  SuiteRun Security(Build build, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"security", "--db", db_});
    return RunSuite(arguments, "", Start(build), std::chrono::seconds(120));
  }
  SuiteRun Suite(Build build, const std::string& user, const std::string& script) {
    return RunSuite({"--json", "--security-db", db_, "--user", user, "--application", kApplication}, script,
                    Start(build), std::chrono::seconds(120));
  }
  std::string Listing(Build build) {
    const SuiteRun run = Security(build, {"list"});
    EXPECT_EQ(run.exit_code, 0) << NameOf(build) << ": " << run.err;
    return run.out;
  }
  std::unique_ptr<LiveSuite> Live(Build build, const std::string& user) {
    return std::make_unique<LiveSuite>(
        std::vector<std::string>{"--json", "--security-db", db_, "--user", user, "--application", kApplication}, "",
        Start(build));
  }

  PostgresServer server_;
  std::string db_;  // the server, without its password
  std::string windows_suite_, wine_;
  std::unique_ptr<LiveSuite> keeper_;
};

// The README's worked example across the builds: the administrator's
// commands from either, a right saved from a Windows suite in the next tree
// of a Linux suite, and one saved from a Linux suite in the next tree of a
// Windows suite; both list the same.
TEST_F(MixedBuilds, ARightSavedOnOneBuildShowsInTheNextTreeOfTheOther) {
  const WorkedExample example = ReadWorkedExample(TAVRIX_SOURCE_DIR "/README.md");
  ASSERT_TRUE(example.complete);
  Build build = Build::Linux;
  for (std::vector<std::string> command : example.commands) {
    command.erase(command.begin(), command.begin() + 3);  // "security --db security.db"
    const SuiteRun run = Security(build, command);
    ASSERT_EQ(run.exit_code, 0) << NameOf(build) << ": " << run.err;
    build = build == Build::Linux ? Build::Windows : Build::Linux;
  }
  const SuiteRun defined = Suite(Build::Windows, "ana", example.script);
  ASSERT_EQ(defined.exit_code, 0) << defined.err;
  for (const Json& state : defined.States()) EXPECT_FALSE(state.contains("error")) << state["error"];
  EXPECT_EQ(RightShown(Suite(Build::Linux, "beto", "").States().at(0), "?BUTTON4"), "hidden")
      << "saved from Windows, the Linux tree";

  const SuiteRun again = Suite(Build::Linux, "ana", "key alt+f12\nanswer yes\nright ?Button7 disabled CONT\nsave\n");
  ASSERT_EQ(again.exit_code, 0) << again.err;
  for (const Json& state : again.States()) EXPECT_FALSE(state.contains("error")) << state["error"];
  const Json beto = Suite(Build::Windows, "beto", "").States().at(0);
  EXPECT_EQ(RightShown(beto, "?BUTTON7"), "disabled") << "saved from Linux, the Windows tree";
  EXPECT_EQ(RightShown(beto, "?BUTTON4"), "hidden");
  EXPECT_EQ(Listing(Build::Windows), Listing(Build::Linux));
}

// Eight suites, four of each build, saving into the server at once: every
// save lands; then, with the security definition open in all of them, each
// saves the same control in turn, the builds taking turns, and each save
// wins over the one before it.
TEST_F(MixedBuilds, EightSuitesOfBothBuildsSavingAtOnce) {
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"user", "add", "Ana", "--group", "ADM"},
        std::vector<std::string>{"grant", "--application", kApplication, "--group", "ADM", "--procedure", "*"}}) {
    const SuiteRun run = Security(Build::Linux, command);
    ASSERT_EQ(run.exit_code, 0) << run.err;
  }
  constexpr int kSuites = 8;
  constexpr int kRounds = 4;
  const char* controls[] = {"?Button1", "?loc:find", "?Button7", "?Button4"};
  const auto build_of = [](int i) { return i % 2 == 0 ? Build::Linux : Build::Windows; };
  std::vector<std::unique_ptr<LiveSuite>> suites;
  for (int i = 0; i < kSuites; ++i) {
    suites.push_back(Live(build_of(i), "Ana"));
    ASSERT_TRUE(suites.back()->Started());
  }
  std::size_t lines = 3 + 2 * kRounds;
  for (int i = 0; i < kSuites; ++i) {
    std::string script = "key alt+f12\nanswer yes\n";
    for (int round = 0; round < kRounds; ++round) {
      script += std::string("right ") + controls[round] + (round % 2 == 0 ? " hidden G" : " disabled G") +
                std::to_string(i) + "\nsave\n";
    }
    suites[i]->Send(script);
  }
  for (auto& suite : suites) ASSERT_TRUE(suite->WaitForLines(lines, std::chrono::seconds(120)));
  for (int i = 0; i < kSuites; ++i) {
    suites[i]->Send(std::string("right ?Button8 ") + (i % 2 == 0 ? "hidden" : "disabled") + " ALL\n");
  }
  ++lines;
  for (auto& suite : suites) ASSERT_TRUE(suite->WaitForLines(lines, std::chrono::seconds(120)));
  ++lines;
  for (int i = 0; i < kSuites; ++i) {
    suites[i]->Send("save\n");
    ASSERT_TRUE(suites[i]->WaitForLines(lines, std::chrono::seconds(120)));
    const std::string row =
        std::string("control \"?BUTTON8\" group \"ALL\" right \"") + (i % 2 == 0 ? "1 " : "1D") + "\"";
    EXPECT_NE(Listing(Build::Linux).find(row), std::string::npos)
        << "the save of suite " << i << " (" << NameOf(build_of(i)) << ") did not win over the one before";
  }
  for (int i = 0; i < kSuites; ++i) {
    const SuiteRun run = suites[i]->Finish(std::chrono::seconds(120));
    ASSERT_EQ(run.exit_code, 0) << NameOf(build_of(i)) << ": " << run.err;
    for (const Json& state : run.States()) {
      EXPECT_FALSE(state.contains("error")) << NameOf(build_of(i)) << ": " << state.dump().substr(0, 300);
    }
  }
  const std::string listing = Listing(Build::Windows);
  for (int i = 0; i < kSuites; ++i) {
    for (int round = 0; round < kRounds; ++round) {
      std::string control = controls[round];
      for (char& c : control) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const std::string row = "control \"" + control + "\" group \"G" + std::to_string(i) + "\" right \"" +
                              (round % 2 == 0 ? "1 " : "1D") + "\"";
      EXPECT_NE(listing.find(row), std::string::npos) << row << "\n" << listing;
    }
  }
}

}  // namespace
}  // namespace console::testing

#endif
