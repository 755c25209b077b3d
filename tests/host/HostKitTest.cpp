// The suite and the tests host the module through one kit (apps/host), so
// that what a test opens cannot drift from what the suite opens: from the
// same settings a test's tree sees every shared value the suite sets, makes
// the same calls into the sibling libraries with the same answers, and shows
// the same tree window.

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/host/Host.h"
#include "apps/treeconsole/TreeJson.h"
#include "console/StateQueries.h"
#include "console/SuiteProcess.h"
#include "display/console/EventCollector.h"
#include "siblings/rq40/Rq40.h"
#include "tests/tavrix/TreeFixture.h"

namespace {

using console::Json;
using console::testing::EventsOf;
using console::testing::RunJson;
using console::testing::SuiteRun;

class HostKit : public tavrix::test::TreeFixture {};

TEST_F(HostKit, ATestOpensFromTheSameSettingsTheTreeTheSuiteOpens) {
  // Every setting away from its default, on the suite's command line and in
  // the test's settings.
  const std::vector<std::string> options = {"--user",
                                            "MARIA JOSE",
                                            "--application",
                                            "CONTA",
                                            "--group",
                                            "AD",
                                            "--process",
                                            "Berko:BrwVSV",
                                            "--hide-after-launch",
                                            "--boton",
                                            "S",
                                            "--flags",
                                            "0,2,3,4",
                                            "--request",
                                            "3",
                                            "--suite-version",
                                            "7.1",
                                            "--deny",
                                            "BERKO:BRWARH",
                                            "--search-accents",
                                            "ignore",
                                            "--no-open"};
  tavrix::test::TreeSettings settings;
  settings.user = "MARIA JOSE";
  settings.application = "CONTA";
  settings.group = "AD";
  settings.process = "Berko:BrwVSV";
  settings.hide_after_launch = "1";
  settings.boton = "S";
  settings.flags = {0, 2, 3, 4};
  settings.request = 3;
  settings.suite_version = "7.1";
  settings.answers.deny = {"BERKO:BRWARH"};
  settings.search_accents = 1;

  // The suite: its shared values before any tree, then its first tree.
  const SuiteRun suite = RunJson(options, "open\n");
  ASSERT_EQ(suite.exit_code, 0) << suite.err;
  const std::vector<Json> states = suite.States();
  ASSERT_EQ(states.size(), 3u) << suite.out;
  const SuiteRun plain = RunJson({"--no-open"}, "");
  ASSERT_EQ(plain.exit_code, 0) << plain.err;
  const Json defaults = plain.States().at(0)["shared"];
  // So that the comparisons below cover every shared value.
  for (const auto& [name, value] : states[0]["shared"].items()) {
    EXPECT_NE(value, defaults[name]) << name << " is left at its default";
  }

  // The test, through the module's own fixture.
  tavrix::test::ApplySettings(settings);
  EXPECT_EQ(treeconsole::SharedToJson(), states[0]["shared"]);
  const tavrix::test::TreeRun run = Open(settings);
  const auto window = Tree(run);
  ASSERT_NE(window, nullptr);
  Json tree = treeconsole::TreeToJson(*window, nullptr, rq40::ValuesOf(run.thread));
  Json suite_tree = states[1]["tree"];
  ASSERT_TRUE(suite_tree.is_object()) << states[1].dump();
  tree.erase("thread");
  suite_tree.erase("thread");
  EXPECT_EQ(tree, suite_tree);
  EXPECT_EQ(treeconsole::SharedToJson(), states[1]["shared"]);
  std::vector<Json> calls;
  for (const runtime::TraceEvent& call : spy_.Calls()) calls.push_back(console::EventToJson(call));
  EXPECT_EQ(calls, EventsOf(states[1], "call"));
  Close(run);
}

}  // namespace

namespace {

TEST(HostKitFailures, AProcedureEndedByAnExceptionIsReportedThroughTheHostsErrorManager) {
  hostkit::Host host{hostkit::Settings{}};
  testing::internal::CaptureStderr();
  const runtime::ThreadNumber thread = runtime::Start(
      "Wupa:BrwFMT", [] { throw std::runtime_error("formato roto"); }, hostkit::kTreeStack);
  ASSERT_NE(thread, runtime::kNoThread);
  ASSERT_TRUE(runtime::WaitEnded(thread, std::chrono::seconds(10)));
  const std::string err = testing::internal::GetCapturedStderr();

  const std::string text =
      "procedure Wupa:BrwFMT on thread " + std::to_string(thread) + " ended by an exception: formato roto";
  const classlib::ErrorRecord recorded = host.LastError();
  EXPECT_EQ(recorded.code, hostkit::kProcedureFailedError);
  EXPECT_EQ(recorded.text, text);
  // One line for the person at the terminal, and not the runtime's own too.
  EXPECT_EQ(err, "tavrix-suite: " + text + "\n");
}

}  // namespace
