// The tree window driven through the console, as the suite's scripts drive
// it: folding, search, hot keys, hiding and showing, resizing, launching and
// several trees at once. Each run is the real program with --json.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "StateQueries.h"
#include "SuiteProcess.h"

namespace console::testing {
namespace {

// Compared as whole lists with what ShownRecords gives, so a missing, an extra or a reordered
// record fails a test.
const std::vector<int> kEveryRecord = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
// "Administracion" and "Ayuda" are what a collapsed tree shows.
const std::vector<int> kCollapsed = {1, 14};

// Runs a script whose commands are all carried out, but for the lines
// listed in `refused` (counting the start state as 0).
std::vector<Json> Drive(const std::vector<std::string>& arguments, const std::string& script,
                        std::size_t expected_states, const std::set<std::size_t>& refused = {}) {
  // The run yields one state at the start, one for each command and one when the input ends, so
  // expected_states is the number of commands plus 2: an empty script gives 2 states, a script of
  // two commands gives 4. The state of command n is therefore states[n].
  const SuiteRun run = RunJson(arguments, script);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::vector<Json> states = run.States();
  EXPECT_EQ(states.size(), expected_states) << run.out.substr(0, 2000);
  // The check works both ways: an error in a state not listed in `refused` fails, and so does a
  // listed command that went through. A test that passes no set thus also asserts that none of its
  // commands is refused.
  for (std::size_t i = 0; i < states.size(); ++i) {
    EXPECT_EQ(states[i].contains("error"), refused.count(i) == 1)
        << states[i]["command"] << ": " << states[i].value("error", std::string());
  }
  // The EXPECT checks above don't stop the run, so a program that ended early would leave fewer
  // states than the callers index. Padding to the expected count keeps their subscripts in range,
  // while the mismatch is already recorded as a failure.
  states.resize(expected_states);
  return states;
}

// The process is matched without regard to case: three spellings of the same name all select
// record 9 and open the tree unfolded. An empty or unknown name leaves it folded with 0 as the
// selection.
TEST(TreeCommands, ProcessInHandOpensTheTreeExpandedAtItsEntry) {
  const struct {
    const char* process;
    std::vector<int> shown;
    int selected;
  } cases[] = {
      {"Berko:BrwVSV", kEveryRecord, 9}, {"BERKO:BRWVSV", kEveryRecord, 9},
      {"berko:brwvsv", kEveryRecord, 9}, {"", kCollapsed, 0},
      {"Nada:Nada", kCollapsed, 0},
  };
  // State 0 is the tree as opened, state 1 follows ?Button8, which folds it, and state 2 follows
  // ?Button7, which unfolds it. The lower-case "?button7" also checks that control names ignore
  // case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.process);
    const std::vector<Json> states = Drive({"--process", c.process}, "press ?Button8\npress ?button7\n", 4);
    EXPECT_EQ(ShownRecords(states[0]), c.shown);
    EXPECT_EQ(states[0]["tree"]["selected"], c.selected);
    // Folded or not, the state lists all 17 rows; folding changes only which of them count as
    // shown.
    EXPECT_EQ(states[0]["tree"]["rows"].size(), 17u);
    EXPECT_EQ(ShownRecords(states[1]), kCollapsed);
    EXPECT_EQ(ShownRecords(states[2]), kEveryRecord);
    // Folding never selects a row by itself.
    EXPECT_EQ(states[2]["tree"]["selected"], c.selected);
  }
}

TEST(TreeCommands, RowsCarryTheMenuRecord) {
  const std::vector<Json> states = Drive({"--process", "Berko:BrwVSV"}, "", 2);
  // Rows are indexed from 0 and records numbered from 1, so index 8 holds record 9.
  const Json& row = states[0]["tree"]["rows"][8];
  EXPECT_EQ(row["record"], 9);
  EXPECT_EQ(row["orden"], "009");
  // The row's own spelling, in capitals, and not the one passed with --process.
  EXPECT_EQ(row["procedimiento"], "BERKO:BRWVSV");
  EXPECT_EQ(row["level"], 2);
  for (const char* key :
       {"text", "proceso", "modulo", "normalfg", "normalbg", "selectedfg", "selectedbg", "icono", "boton", "shown"}) {
    EXPECT_TRUE(row.contains(key)) << key;
  }
  EXPECT_EQ(states[0]["tree"]["rows"][0]["text"], "Administracion");
  EXPECT_EQ(states[0]["tree"]["rows"][0]["level"], 1);
}

TEST(TreeCommands, FindExactAndTheQuestionOfASearchThatFailed) {
  const std::vector<Json> states = Drive({},
                                         "press ?Button7\n"
                                         "find Formatos\n"            // 2: part search from the top
                                         "find zzz\n"                 // 3: no hit: the question
                                         "press ?Button8\n"           // 4: refused under the box
                                         "answer no\n"                // 5
                                         "exact on\n"                 // 6
                                         "find formatos generales\n"  // 7: after the selected row: the question
                                         "answer yes\n",              // 8: from the first row again
                                         10, {4});
  // "Formatos" is only part of the row's text, yet it selects record 3, and the search field then
  // holds the full text of the row found.
  EXPECT_EQ(states[2]["tree"]["selected"], 3);
  EXPECT_EQ((*ControlNamed(states[2], "?LOC:FIND"))["value"], "Formatos Generales");

  const Json& question = states[3]["tree"]["message"];
  ASSERT_TRUE(question.is_object()) << states[3].dump();
  EXPECT_NE(question["text"].get<std::string>().find("'zzz'"), std::string::npos);
  EXPECT_EQ(question["icon"], "exclamation");
  EXPECT_EQ(question["buttons"], Json::array({"yes", "no"}));
  EXPECT_TRUE(question["default"].is_null());
  // The question is reported twice, as an event when it appears and as the tree's "message" while
  // it stands; both must be the same object.
  ASSERT_EQ(EventsOf(states[3], "message").size(), 1u);
  EXPECT_EQ(EventsOf(states[3], "message")[0]["message"], question);

  EXPECT_TRUE(states[4].contains("error"));
  EXPECT_EQ(Unchangeable(states[4]), Unchangeable(states[3]));
  EXPECT_TRUE(states[5]["tree"]["message"].is_null());
  EXPECT_EQ((*ControlNamed(states[6], "?LOC:EXACT"))["value"], "1");
  // Record 3 is still selected and the search begins after it, so its own text isn't met and the
  // question comes up. Answering yes starts over from the first row and lands on record 3 again.
  // The lower-case text shows that an exact search still ignores case.
  EXPECT_TRUE(states[7]["tree"]["message"].is_object());
  EXPECT_TRUE(states[8]["tree"]["message"].is_null());
  EXPECT_EQ(states[8]["tree"]["selected"], 3);
  EXPECT_EQ((*ControlNamed(states[8], "?LOC:FIND"))["value"], "Formatos Generales");
}

TEST(TreeCommands, FindTypesWhatLatin1CannotHoldAsQuestionMarks) {
  // The literal is split before the "a" because a hex escape takes every hex digit that follows:
  // "\xADa" would be read as one escape.
  const std::vector<Json> states = Drive({},
                                         "find Compa\xC3\xB1\xC3\xAD"
                                         "a \xE2\x82\xAC\n",
                                         3);
  // This is a warning and not an error: Drive was given no refused lines, so the command must go
  // through. The three UTF-8 bytes of the euro sign become a single question mark, while the
  // accented letters, which Latin-1 has, are kept.
  EXPECT_TRUE(states[1].contains("warning"));
  EXPECT_EQ((*ControlNamed(states[1], "?LOC:FIND"))["value"],
            "Compa\xC3\xB1\xC3\xAD"
            "a ?");
}

TEST(TreeCommands, HotKeysReachTheSystemServices) {
  const std::vector<Json> states = Drive({"--application", "CONTA", "--suite-version", "7.1"},
                                         "key alt+f11\n"
                                         "key alt+f12\n"
                                         "answer cancel\n"
                                         "key alt+f12\n"
                                         "answer yes\n"
                                         "close\n",
                                         8);
  // Exactly one call is expected, with the application name padded with blanks to 12 characters.
  const std::vector<Json> traerft = EventsOf(states[1], "call");
  ASSERT_EQ(traerft.size(), 1u) << states[1]["events"].dump();
  EXPECT_EQ(traerft[0]["call"], "O_TRAERTF");
  EXPECT_EQ(traerft[0]["args"], Json::array({"TavRIX_TreeApp", "CONTA       ", "TAVRIX", "TavRIX:TreeApp"}));

  const Json& question = states[2]["tree"]["message"];
  ASSERT_TRUE(question.is_object());
  EXPECT_NE(question["title"].get<std::string>().find("7.1"), std::string::npos);
  EXPECT_EQ(question["buttons"], Json::array({"yes", "cancel"}));
  EXPECT_EQ(question["default"], "cancel");
  EXPECT_TRUE(EventsOf(states[3], "call").empty()) << "Cancel defines nothing";

  // The order counts: O_VERIFI has to come before KVB045, whose first argument, read below, is the
  // queue of controls.
  std::vector<std::string> calls;
  for (const Json& call : EventsOf(states[5], "call")) calls.push_back(call["call"]);
  EXPECT_EQ(calls, (std::vector<std::string>{"O_VERIFI", "KVB045"}));
  const Json controls = EventsOf(states[5], "call")[1]["args"][0];
  ASSERT_EQ(controls.size(), 5u);
  // A queue is the list of its records: KVBQUEUECTL:NOMBRECONTROL with its padding.
  ASSERT_TRUE(controls[0].is_object()) << controls.dump();
  // The name's 8 characters and 33 blanks make a field of 41.
  EXPECT_EQ(controls[0]["NOMBRECONTROL"], "?Button1" + std::string(33, ' '));
  // `close` closes the security definition over the tree; the tree stays.
  EXPECT_EQ(states[6]["trees"], states[0]["trees"]);
  EXPECT_TRUE(states[6]["tree"].is_object());
}

TEST(TreeCommands, AltWithAButtonsMnemonicPressesIt) {
  const std::vector<Json> states = Drive({},
                                         "key alt+e\n"       // 1: &Expandir Todo
                                         "press ?Button8\n"  // 2
                                         "key alt+c\n",      // 3: "Contraer Todo" marks no letter
                                         5);
  EXPECT_EQ(ShownRecords(states[0]), kCollapsed);
  // The tree started folded, so the full list here can only come from Alt+E having pressed the
  // button.
  EXPECT_EQ(ShownRecords(states[1]), kEveryRecord);
  EXPECT_EQ(ShownRecords(states[2]), kCollapsed);
  EXPECT_EQ(ShownRecords(states[3]), kCollapsed);
}

TEST(TreeCommands, HideShowAndResize) {
  const std::vector<Json> states = Drive({},
                                         "press ?Button4\n"  // 1
                                         "press ?Button7\n"  // 2: refused on a hidden window
                                         "post 0x400\n"      // 3: not the registry's procedure: stays hidden
                                         "post 99999\n"      // 4: shown again
                                         "resize 100 120\n"  // 5
                                         "resize 10 10\n"    // 6
                                         "resize 0 0\n",     // 7: the least size there is
                                         9, {2});
  // Thread numbers are read from the start state, so the events below are checked against the
  // tree's real thread.
  const Json thread = states[0]["tree"]["thread"];
  EXPECT_EQ(states[1]["tree"]["hidden"], true);
  const std::vector<Json> notifies = EventsOf(states[1], "notify");
  ASSERT_EQ(notifies.size(), 1u);
  // Whole objects are compared, so a further field in the event would fail as well as a wrong
  // value.
  EXPECT_EQ(notifies[0], Json({{"notify", 2}, {"parameter", 0}, {"to", 1}, {"from", thread}}));

  EXPECT_EQ(Unchangeable(states[2]), Unchangeable(states[1]));

  // The event does reach the tree's thread, sent from thread 1 with control 0; it just doesn't
  // bring the window back, as 99999 does in the next state.
  ASSERT_EQ(EventsOf(states[3], "post").size(), 1u);
  EXPECT_EQ(EventsOf(states[3], "post")[0], Json({{"post", 0x400}, {"control", 0}, {"to", thread}, {"from", 1}}));
  EXPECT_EQ(states[3]["tree"]["hidden"], true);
  EXPECT_EQ(EventsOf(states[4], "post")[0]["post"], 99999);
  EXPECT_EQ(states[4]["tree"]["hidden"], false);

  const Json* list = ControlNamed(states[5], "?LIST1");
  ASSERT_NE(list, nullptr);
  // 215 and 300 are upper bounds that the list must drop below once the window is resized to 100
  // by 120.
  EXPECT_LT((*list)["width"], 215);
  EXPECT_LT((*list)["height"], 300);
  const Json* tiny = ControlNamed(states[6], "?LIST1");
  // At 10 by 10 the list's size must stop at zero and not turn negative.
  EXPECT_GE((*tiny)["width"], 0);
  EXPECT_GE((*tiny)["height"], 0);
  const Json* none = ControlNamed(states[7], "?LIST1");
  EXPECT_EQ((*none)["width"], 0);
  EXPECT_EQ((*none)["height"], 0);
}

TEST(TreeCommands, LaunchesAppearInEventsAndTheRegistry) {
  const std::vector<Json> states = Drive({},
                                         "press ?Button7\n"
                                         "choose 3\n"  // 2: "Formatos Generales"
                                         "choose 2\n"  // 3: "Politicas": started once
                                         "choose 2\n"  // 4: and woken
                                         "close\n",    // 5
                                         7);
  // Taken from the first state because "tree" is null once the window is closed, and the last
  // checks still need the number.
  const Json tree_thread = states[0]["tree"]["thread"];
  const std::vector<Json> formats = EventsOf(states[2], "start");
  ASSERT_EQ(formats.size(), 1u);
  EXPECT_EQ(formats[0]["start"], "wupa:BrwFMT");
  EXPECT_EQ(formats[0]["stack"], 2500);
  EXPECT_EQ(formats[0]["from"], tree_thread);

  const std::vector<Json> policies = EventsOf(states[3], "start");
  ASSERT_EQ(policies.size(), 1u);
  EXPECT_EQ(policies[0]["start"], "Gostu:TreeApp");
  // Two procedures have been started by now, but only "Politicas" has a registry record; "Formatos
  // Generales" left none.
  ASSERT_EQ(states[3]["registry"].size(), 1u);
  const Json& record = states[3]["registry"][0];
  EXPECT_EQ(record["nombre"], "Politicas");
  EXPECT_EQ(record["hilo"], policies[0]["thread"]);
  EXPECT_EQ(record["valor"], 1.0);
  EXPECT_TRUE(record.contains("procedimiento"));

  // The second `choose 2` starts nothing: it posts 0x400 to the thread kept in the record's
  // "hilo", so the procedure already running is reused.
  EXPECT_TRUE(EventsOf(states[4], "start").empty());
  ASSERT_EQ(EventsOf(states[4], "post").size(), 1u);
  EXPECT_EQ(EventsOf(states[4], "post")[0]["post"], 0x400);
  EXPECT_EQ(EventsOf(states[4], "post")[0]["to"], record["hilo"]);

  // Closing the tree ends TreeApp, which leaves its level in GLOBALRESPONSE.
  EXPECT_TRUE(states[5]["tree"].is_null());
  EXPECT_EQ(states[5]["trees"], Json::array());
  const std::vector<Json> returned = EventsOf(states[5], "returned");
  ASSERT_EQ(returned.size(), 1u);
  EXPECT_EQ(returned[0]["returned"], "TavRIX:TreeApp");
  EXPECT_EQ(returned[0]["thread"], tree_thread);
  EXPECT_TRUE(returned[0]["GLOBALRESPONSE"].is_number());
}

TEST(TreeCommands, UseChoosesTheTreeThatCommandsActOn) {
  // The first tree is on the thread after the host's own (1), the second next.
  const std::vector<Json> states = Drive({}, "open\nuse 2\npress ?Button7\nclose\n", 6);
  const Json first = states[0]["tree"]["thread"];
  const Json second = states[1]["tree"]["thread"];
  // The script has `use 2` written into it, so the test stops here if the first tree is on any
  // other thread.
  ASSERT_EQ(first, 2);
  // `open` also makes the new tree the current one, which is why "tree" in this state gave the
  // second thread; `use 2` then goes back to the first.
  EXPECT_EQ(states[1]["trees"], Json::array({first, second}));
  EXPECT_EQ(states[2]["tree"]["thread"], first);
  EXPECT_EQ(ShownRecords(states[3]), kEveryRecord);
  EXPECT_EQ(ShownRecords(states[1]), kCollapsed) << "the second tree folds on its own";
  // The tree of thread 2 is gone: "tree" is null while `use` names it.
  EXPECT_EQ(states[4]["trees"], Json::array({second}));
  EXPECT_TRUE(states[4]["tree"].is_null());
}

}  // namespace
}  // namespace console::testing
