/*
 * Checks the kvb40 services by giving them a set of answers with Configure, calling them as a
 * program would, and comparing the results. The configuration is shared by the whole process, not
 * passed to each call, so a test configures before it asks and the fixture resets it afterwards.
 * Besides return values, the tests watch two side channels: the refusal listener, which hears why
 * O_VERIFI said no, and the call trace. The last test changes the configuration from one thread
 * while others ask.
 */
#include "siblings/kvb40/Kvb40.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "SiblingTest.h"
#include "runtime/display/Driver.h"
#include "runtime/text/Text.h"
#include "runtime/thread/Thread.h"
#include "siblings/rq40/Rq40.h"

namespace {

using siblingtest::kDeadline;
using siblingtest::TraceSpy;

// Six letters and six blanks: the refusal listener hears it as "NOMINA", while the trace keeps the
// blanks.
constexpr const char* kApplication = "NOMINA      ";  // all 12 characters

// Builds a configuration in one expression. For allow, nullopt and an empty set are opposites:
// without a list every key not denied is granted, with an empty one none is.
kvb40::Answers Answers(std::optional<std::set<std::string>> allow, std::set<std::string> deny = {},
                       std::map<std::string, std::string> controls = {}, std::string read_rights = "0") {
  kvb40::Answers answers;
  answers.allow = std::move(allow);
  answers.deny = std::move(deny);
  answers.controls = std::move(controls);
  answers.read_rights = std::move(read_rights);
  return answers;
}

class Kvb40Test : public ::testing::Test {
 protected:
  // The answers outlast a test, so without this the next one would start with the lists configured
  // here.
  void TearDown() override { kvb40::Configure({}); }
};

struct VerifyCase {
  const char* what;
  std::optional<std::set<std::string>> allow;
  std::set<std::string> deny;
  const char* key;
  std::uint8_t expected;
  // Left empty in rows that expect a grant; the loop then demands that the listener heard nothing.
  std::optional<kvb40::RefusalCause> cause = std::nullopt;  // what the listener hears
};

TEST_F(Kvb40Test, O_VERIFIGrantsByAllowAndDenyListsAndTellsWhyItRefuses) {
  using kvb40::RefusalCause;
  const VerifyCase cases[] = {
      {"no lists: every key", std::nullopt, {}, "GOSTU:TREEAPP", 1},
      {"allowed", std::set<std::string>{"GOSTU:TREEAPP"}, {}, "GOSTU:TREEAPP", 1},
      {"not in the allow list", std::set<std::string>{"GOSTU:TREEAPP"}, {}, "WUPA:BRWFMT", 0, RefusalCause::NotAllowed},
      {"an empty allow list grants nothing",
       std::set<std::string>{},
       {},
       "WUPA:BRWFMT",
       0,
       RefusalCause::NothingAllowed},
      {"key in small letters with trailing blanks", std::set<std::string>{"GOSTU:TREEAPP"}, {}, "gostu:treeapp   ", 1},
      {"listed in mixed case with trailing blanks", std::set<std::string>{"GoSTU:TreeAPP  "}, {}, "GOSTU:TREEAPP", 1},
      {"a leading blank matches nothing",
       std::set<std::string>{"GOSTU:TREEAPP"},
       {},
       " GOSTU:TREEAPP",
       0,
       RefusalCause::NotAllowed},
      {"Latin-1 letters compare without case", std::set<std::string>{"COMPA\xD1IA"}, {}, "compa\xF1ia", 1},
      {"denied", std::nullopt, {"kvb045 "}, "KVB045", 0, RefusalCause::Denied},
      {"denied wins over allowed", std::set<std::string>{"KVB045"}, {"KVB045"}, "kvb045", 0, RefusalCause::Denied},
      {"deny leaves other keys", std::nullopt, {"KVB045"}, "TAVRIX:TREEAPP", 1},
  };
  std::vector<kvb40::AccessRefusal> heard;
  std::vector<runtime::ThreadNumber> on;
  // Set once, before the loop: the listener stays in place through each Configure below.
  kvb40::SetRefusalListener([&](const kvb40::AccessRefusal& refusal) {
    heard.push_back(refusal);
    on.push_back(runtime::ThisThread());
  });
  for (const VerifyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each row, so that the count and index 0 below belong to this row's call alone.
    heard.clear();
    on.clear();
    kvb40::Configure(Answers(c.allow, c.deny));
    // The user is passed with a trailing blank, so that the check for "ana" below proves the
    // clipping.
    EXPECT_EQ(kvb40::O_VERIFI("ana ", kApplication, c.key), c.expected);
    if (!c.cause) {
      EXPECT_TRUE(heard.empty()) << "a grant is no refusal";
      continue;
    }
    // Stops here on any other count, since the lines below read element 0.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].cause, *c.cause);
    // As asked, without the trailing blanks.
    EXPECT_EQ(heard[0].user, "ana");
    EXPECT_EQ(heard[0].application, "NOMINA");
    // Only trailing blanks go: " GOSTU:TREEAPP" is reported with its leading blank, and "kvb045"
    // in its small letters.
    EXPECT_EQ(heard[0].procedure, runtime::Clip(c.key));
    EXPECT_EQ(on[0], runtime::ThisThread()) << "told on the thread that asked";
  }
  kvb40::SetRefusalListener({});
  heard.clear();
  // An empty allow list is refused with a cause in the table above, so silence here can only come
  // from the listener's removal.
  kvb40::Configure(Answers(std::set<std::string>{}));
  EXPECT_EQ(kvb40::O_VERIFI("ana", kApplication, "KVB045"), 0);
  EXPECT_TRUE(heard.empty()) << "a listener taken away hears nothing more";
}

struct ControlCase {
  const char* control;
  const char* expected;
};

TEST_F(Kvb40Test, LEERSCCAnswersTheConfiguredTwoCharacters) {
  // Rights are keyed by control name alone; the procedure and group passed below select nothing in
  // this map.
  kvb40::Configure(
      Answers(std::nullopt, {}, {{"?LOC:FIND", "1"}, {"?Button1  ", "01"}, {"?Button7", "110"}, {"?Button8", ""}}));
  const ControlCase cases[] = {
      {"?loc:find", "1 "},    // padded to two, letter case ignored
      {"?BUTTON1", "01"},     // the configured name's trailing blanks ignored
      {"?Button1   ", "01"},  // and the caller's
      {"?Button7", "11"},     // cut to two
      {"?Button8", "  "},     // configured empty
      {"?Button4", "  "},     // not configured
      {" ?Button1", "  "},    // a leading blank matches nothing
  };
  for (const ControlCase& c : cases) {
    EXPECT_EQ(kvb40::LEERSCC(kApplication, "TavRIX:TreeApp", c.control, "ADM "), c.expected) << c.control;
  }
}

// Each call is traced with its arguments as passed and its result.
TEST_F(Kvb40Test, EveryServiceTracesItsCall) {
  // Each service gets an answer that can be told apart in the trace: 0 for the denied KVB045, "1"
  // for the read right, "10" for the control.
  kvb40::Configure(Answers(std::nullopt, {"KVB045"}, {{"?Button4", "10"}}, "1"));
  TraceSpy spy;
  kvb40::O_VERIFI("ana", kApplication, "TavRIX:TreeApp");
  // A null user must appear in the trace as null, not as an empty string.
  kvb40::O_VERIFI(nullptr, kApplication, "KVB045");
  kvb40::LEERSPR(kApplication, "TavRIX:TreeApp");
  kvb40::LEERSCC(kApplication, "TavRIX:TreeApp", "?Button4", "ADM ");
  // The optional fifth argument appears in the trace only when given; the call before this one
  // shows four.
  kvb40::LEERSCC(kApplication, "TavRIX:TreeApp", "?Button4", "ADM ", std::uint8_t{3});
  const std::string file = kvb40::O_TRAERTF("TavRIX_TreeApp", kApplication, "TAVRIX", "TavRIX:TreeApp");
  EXPECT_EQ(
      spy.Events(),
      (std::vector<std::string>{
          R"({"call":"O_VERIFI","args":["ana","NOMINA      ","TavRIX:TreeApp"],"result":1})",
          R"({"call":"O_VERIFI","args":[null,"NOMINA      ","KVB045"],"result":0})",
          R"({"call":"LEERSPR","args":["NOMINA      ","TavRIX:TreeApp"],"result":"1"})",
          R"({"call":"LEERSCC","args":["NOMINA      ","TavRIX:TreeApp","?Button4","ADM "],"result":"10"})",
          R"({"call":"LEERSCC","args":["NOMINA      ","TavRIX:TreeApp","?Button4","ADM ",3],"result":"10"})",
          R"({"call":"O_TRAERTF","args":["TavRIX_TreeApp","NOMINA      ","TAVRIX","TavRIX:TreeApp"],"result":"TavRIX_TreeApp.RTF"})",
      }));
  EXPECT_EQ(file, "TavRIX_TreeApp.RTF");
  const std::vector<kvb40::FileRequest> requests = kvb40::FileRequests();
  // back() on an empty vector is undefined, hence the assertion first. Only the last request is
  // compared, so earlier ones do not matter.
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back(), (kvb40::FileRequest{"TavRIX_TreeApp", kApplication, "TAVRIX", "TavRIX:TreeApp"}));
}

// The host may change the answers while window threads ask: every answer is
// that of one whole configuration.
TEST_F(Kvb40Test, ConfigureRacesWithCalls) {
  constexpr int kRounds = 500;
  // The two configurations give ?X different rights, so an answer can be matched to one or the
  // other.
  const kvb40::Answers grant_a = Answers(std::set<std::string>{"A"}, {}, {{"?X", "1A"}});
  const kvb40::Answers grant_b = Answers(std::set<std::string>{"B"}, {}, {{"?X", "2B"}});
  // Configured before any thread starts: otherwise an early LEERSCC could answer two blanks, which
  // would be counted as inconsistent.
  kvb40::Configure(grant_a);
  std::atomic<int> inconsistent{0};
  std::vector<std::thread> threads;
  threads.emplace_back([&] {
    // Round 0 sets grant_b over the grant_a already in place, round 1 sets grant_a again, so every
    // round is a real change.
    for (int i = 0; i < kRounds; ++i) kvb40::Configure(i % 2 == 0 ? grant_b : grant_a);
  });
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        // The result is not checked, because key A is rightly granted under grant_a and refused
        // under grant_b; the call adds another concurrent reader.
        kvb40::O_VERIFI("ana", kApplication, "A");
        const std::string rights = kvb40::LEERSCC(kApplication, "P", "?x", "G");
        // Either whole value is right at any moment; a mixture such as "1B", or blanks, is not.
        // The counter is atomic because three threads add to it.
        if (rights != "1A" && rights != "2B") inconsistent.fetch_add(1);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(inconsistent.load(), 0);
}

}  // namespace
