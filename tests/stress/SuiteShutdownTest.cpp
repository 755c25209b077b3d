// The suite's end with everything still open, through the real program:
// tavrix-suite --json with a script on its standard input, leaving two trees
// (one hidden), the procedures they started, the policies tree and a security
// definition open, then ending by `quit` or by the end of its input, also in
// the middle of a message box. KILL and the host's end must end every thread
// (the host exits 3 when one is left), within a deadline, and exit 0.

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "tests/console/SuiteProcess.h"
#include "tests/stress/StressSupport.h"

namespace stress {
namespace {

using console::Json;

// The program's own start, the script and its end, under a sanitizer on two
// cores: well within this.
constexpr std::chrono::seconds kRunDeadline{90};

// The trees hide after each launch; event 99999 shows one again. The first
// tree is thread 2. Rows of the unfolded tree: 2 "Politicas", 3 "Formatos
// Generales", 10 "Instalacion de Archivos", 15 "Registro".
const std::string kEverythingOpen =
    "press ?Button7\n"
    "choose 3\n"
    "post 99999\n"
    "choose 2\n"
    "post 99999\n"
    "choose 15\n"
    "post 99999\n"
    "press ?Button1\n"
    "open\n"
    "press ?Button7\n"
    "choose 10\n"
    "use 2\n";

struct EndCase {
  const char* name;
  std::string script;        // after kEverythingOpen
  bool message_open_at_end;  // a message box waits over the first tree at the end
};

const EndCase kEnds[] = {
    {"quit with a security definition open", "key alt+f12\nanswer yes\nquit\n", false},
    {"end of input under the search's question", "find zzz\n", true},
    {"end of input under the security question", "key alt+f12\n", true},
};

// The procedures whose "start" some state reported, by name.
std::multiset<std::string> Started(const std::vector<Json>& states) {
  std::multiset<std::string> names;
  for (const Json& state : states) {
    for (const Json& event : state["events"]) {
      if (event.contains("start") && !event.contains("failed")) names.insert(event["start"].get<std::string>());
    }
  }
  return names;
}

std::multiset<std::string> Returned(const Json& state) {
  std::multiset<std::string> names;
  for (const Json& event : state["events"]) {
    if (event.contains("returned")) names.insert(event["returned"].get<std::string>());
  }
  return names;
}

TEST(FaultSuiteShutdown, KillAndTheHostsEndCloseEverythingStillOpenAndExitZero) {
  for (const EndCase& end : kEnds) {
    SCOPED_TRACE(end.name);
    const Stopwatch watch;
    const console::testing::SuiteRun run =
        console::testing::RunSuite({"--json", "--hide-after-launch"}, kEverythingOpen + end.script, kRunDeadline);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "") << "the program reported a problem";
    const std::vector<Json> states = run.States();
    ASSERT_GE(states.size(), 2u);
    for (const Json& state : states) {
      EXPECT_FALSE(state.contains("error")) << state["command"] << ": " << state["error"];
    }

    // Everything was open before the end: two trees, the second one hidden
    // by its launch, and the five procedures they started.
    const Json& before_end = states[states.size() - 2];
    EXPECT_EQ(before_end["trees"].size(), 2u);
    EXPECT_EQ(Started(states),
              (std::multiset<std::string>{"TavRIX:TreeApp", "TavRIX:TreeApp", "wupa:BrwFMT", "Gostu:TreeApp",
                                          "Nux:BrwTHY", "Berko:BrwBAT", "Berko:BrwARH"}));
    EXPECT_EQ(before_end["tree"]["message"].is_object(), end.message_open_at_end);
    bool second_hidden = false;
    bool security_definition = false;
    for (const Json& state : states) {
      if (state["command"] == "choose 10") second_hidden = state["tree"]["hidden"] == true;
      for (const Json& event : state["events"])
        security_definition |= event.contains("call") && event["call"] == "KVB045";
    }
    EXPECT_TRUE(second_hidden);
    EXPECT_EQ(security_definition, end.script.find("answer yes") != std::string::npos);

    // The last state: KILL ended the siblings, which closed the procedures
    // that are theirs. The trees, the policies tree and whatever was open
    // over a tree closed after it, at the host's end, which exits 0 only once
    // every thread has ended.
    const Json& last = states.back();
    std::vector<std::string> kills;
    for (const Json& event : last["events"]) {
      if (event.contains("call") && event["call"].get<std::string>().ends_with(":KILL")) {
        kills.push_back(event["call"]);
      }
    }
    EXPECT_EQ(kills, (std::vector<std::string>{"RQ40:KILL", "KVB40:KILL", "BERKO:KILL", "WUPA:KILL", "ZEPT9:KILL",
                                               "PADRENO:KILL", "NUX:KILL"}));
    EXPECT_EQ(Returned(last),
              (std::multiset<std::string>{"wupa:BrwFMT", "Nux:BrwTHY", "Berko:BrwBAT", "Berko:BrwARH"}));
    watch.Report(std::string(end.name) + ": the suite ended with exit code " + std::to_string(run.exit_code));
  }
}

}  // namespace
}  // namespace stress
