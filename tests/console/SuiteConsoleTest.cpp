// The console contract through the real program: tavrix-suite --json with
// commands on its standard input, every output line parsed as JSON.

#include <gtest/gtest.h>

#include <set>

#include "StateQueries.h"
#include "SuiteProcess.h"

namespace console::testing {
namespace {

// The comparisons made with this list are of whole vectors, so order and completeness both count.
// The suite starts these siblings in this order and ends them in the same order, not the reverse.
// NUX closes the list, and the start test also looks for its call by the literal "NUX:INIT", so a
// new last sibling has to be changed in both places.
const std::vector<std::string> kSiblingsInOrder = {"RQ40", "KVB40", "BERKO", "WUPA", "ZEPT9", "PADRENO", "NUX"};

// Keeps the order of the list, so the result can be compared directly with CallsEndingWith:
// ":INIT" gives "RQ40:INIT" first and "NUX:INIT" last.
std::vector<std::string> WithSuffix(const std::string& suffix) {
  std::vector<std::string> names;
  for (const std::string& sibling : kSiblingsInOrder) names.push_back(sibling + suffix);
  return names;
}

// With no commands there are still two states: one for the start and one for the end of the input.
// The tests below count the same way, one state for each command line read in between, so
// states[i] answers the i-th line of a script.
TEST(SuiteConsole, StartStateShowsTheTreeWindowAndWhatStartingDid) {
  const SuiteRun run = RunJson({}, "");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_EQ(states.size(), 2u) << run.out;
  const Json& start = states[0];

  // Compared as a vector, so a key added, dropped or moved fails. It also shows that a start
  // without trouble has no "error", "warning" or "help" key.
  const std::vector<std::string> keys = {"command", "tree", "windows", "trees", "shared", "registry", "events"};
  std::vector<std::string> found;
  for (const auto& [key, value] : start.items()) found.push_back(key);
  EXPECT_EQ(found, keys);
  EXPECT_TRUE(start["command"].is_null());
  // value() gives null if the key is absent, and null differs from an empty array, so a missing
  // "windows" fails here too.
  EXPECT_EQ(start.value("windows", Json()), Json::array()) << "nothing but the tree is open";

  const Json& tree = start["tree"];
  ASSERT_TRUE(tree.is_object()) << start.dump();
  EXPECT_EQ(tree["title"], "Administracion");
  EXPECT_EQ(tree["hidden"], false);
  EXPECT_EQ(start["trees"], Json::array({tree["thread"]}));
  EXPECT_EQ(tree["GLOBALREQUEST"], 0);
  EXPECT_TRUE(tree["message"].is_null());
  for (const char* key : {"thread", "hidden", "title", "attributes", "controls", "rows", "selected", "GLOBALREQUEST",
                          "GLOBALRESPONSE", "message"}) {
    EXPECT_TRUE(tree.contains(key)) << key;
  }

  // The numbers count from 1 in the order of the window. A negative x leaves out the check of x
  // and y, and a negative width that of width and height: ?LOC:EXACT is held to 199,19 but not to
  // a size, and ?TAB1 to neither.
  const struct {
    int number;
    const char* name;
    const char* kind;
    int x, y, width, height;  // width -1: the platform's default
  } controls[] = {
      {1, "?BUTTON1", "button", 3, 54, 216, 14},   {2, "?LIST1", "treelist", 4, 68, 215, 300},
      {3, "?SHEET1", "sheet", 4, 4, 215, 48},      {4, "?TAB1", "tab", -1, -1, -1, -1},
      {5, "?LOC:EXACT", "check", 199, 19, -1, -1}, {6, "?LOC:FIND", "entry", 7, 19, 14, 10},
      {7, "?LIST2", "droplist", 24, 19, 173, 10},  {8, "?BUTTON7", "button", 98, 33, 62, 15},
      {9, "?BUTTON8", "button", 25, 33, 62, 15},   {10, "?BUTTON4", "button", 171, 33, 33, 15},
  };
  // Must stop the test when it fails, because the loop below indexes up to the tenth control.
  ASSERT_EQ(tree["controls"].size(), 10u);
  for (const auto& expected : controls) {
    SCOPED_TRACE(expected.name);
    // Control numbers start at 1 and the array at 0: ?BUTTON4, number 10, is read at index 9. That
    // the position and the number agree is part of the check.
    const Json& control = tree["controls"][expected.number - 1];
    EXPECT_EQ(control["number"], expected.number);
    EXPECT_EQ(control["name"], expected.name);
    EXPECT_EQ(control["kind"], expected.kind);
    EXPECT_EQ(control["hidden"], false);
    EXPECT_EQ(control["disabled"], false);
    if (expected.x >= 0) {
      EXPECT_EQ(control["x"], expected.x);
      EXPECT_EQ(control["y"], expected.y);
    }
    if (expected.width >= 0) {
      EXPECT_EQ(control["width"], expected.width);
      EXPECT_EQ(control["height"], expected.height);
    }
    // The keys have to be there even where the table leaves the value open, as with the size of
    // ?TAB1.
    for (const char* key : {"text", "value", "x", "y", "width", "height"}) EXPECT_TRUE(control.contains(key)) << key;
  }
  // Indexes 0, 7 and 8 are controls 1, 8 and 9. The state gives the text as the window declares
  // it, with the & that marks the access key.
  EXPECT_EQ(tree["controls"][0]["text"], "Definidos por Usuario");
  EXPECT_EQ(tree["controls"][7]["text"], "&Expandir Todo");
  EXPECT_EQ(tree["controls"][8]["text"], "Contraer Todo");

  // The siblings are started in their order, then the host starts the tree.
  EXPECT_EQ(CallsEndingWith(start, ":INIT"), WithSuffix(":INIT"));
  // Only the first start is looked at: the host's start of the tree, on the very thread that the
  // tree window reports as its own.
  const std::vector<Json> starts = EventsOf(start, "start");
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(starts[0]["start"], "TavRIX:TreeApp");
  EXPECT_EQ(starts[0]["thread"], tree["thread"]);
  EXPECT_EQ(starts[0]["stack"], 25000);
  EXPECT_TRUE(starts[0]["parameter"].is_null());
  // Both begin at 0, so if the start of the tree is never found, the strict comparison after the
  // loop fails. A missing NUX:INIT would not show there, but the comparison of all the :INIT calls
  // above has caught it already.
  std::size_t last_init = 0, tree_start = 0;
  for (std::size_t i = 0; i < start["events"].size(); ++i) {
    const Json& event = start["events"][i];
    // Only the documented kinds: the opening also writes window attributes.
    const std::set<std::string> kinds = {"start", "post", "notify", "call", "message", "returned"};
    // The kind of an event is its first key, the other keys being details such as the thread or
    // the stack. An event that begins with anything else fails, even if it holds a known kind
    // further on.
    EXPECT_TRUE(kinds.contains(event.begin().key())) << event.dump();
    if (event.contains("call") && event["call"] == "NUX:INIT") last_init = i;
    if (event.contains("start") && event["start"] == "TavRIX:TreeApp") tree_start = i;
  }
  EXPECT_LT(last_init, tree_start);

  // The shared values, every one by its name, texts with their padding.
  const Json& shared = start["shared"];
  for (const char* name :
       {"KVB:USUARIO", "KVB:APLICACION", "KVB:GRUPO", "KVB:PROCESO", "KVB:A_ADI", "KVB:A_MOD", "KVB:A_BOR",
        "KVB:A_VERONLY", "KVB:OCULTAARBOL", "KVB:CNFOPCION", "GLO:BOTON", "GLO:ACENTOS"}) {
    EXPECT_TRUE(shared.contains(name)) << name;
  }
  EXPECT_EQ(shared["KVB:A_ADI"], 1);
  EXPECT_EQ(shared["GLO:ACENTOS"], 0) << "accents are kept unless asked";
  // The text keeps its fixed width of 12 although no application was given. The settings test
  // shows the same width filled: "CONTA" and seven blanks.
  EXPECT_EQ(shared["KVB:APLICACION"].get<std::string>().size(), 12u);
  EXPECT_TRUE(start["registry"].is_array());

  // The end of the input ends the suite as quit does.
  const Json& end = states[1];
  // A null command tells the end of the input from a quit that was typed, whose state has "quit"
  // here.
  EXPECT_TRUE(end["command"].is_null());
  EXPECT_EQ(CallsEndingWith(end, ":KILL"), WithSuffix(":KILL"));
}

TEST(SuiteConsole, SettingsReachTheSharedValuesAndTheTreeThread) {
  // The two bytes C3 B1 are the UTF-8 form of one letter. A hex escape in C++ takes every hex
  // digit that follows it, so the letter after \xB1 matters: o is not a hex digit and ends it.
  const SuiteRun run = RunJson({"--user", "Mu\xC3\xB1oz", "--application", "CONTA", "--group", "G1", "--process",
                                "Berko:BrwARH", "--hide-after-launch", "--boton", "S", "--flags", "1,0,1,0",
                                "--suite-version", "7.1", "--search-accents", "IGNORE"},
                               "quit\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_EQ(states.size(), 2u);
  const Json& shared = states[0]["shared"];
  EXPECT_EQ(shared["KVB:USUARIO"], "Mu\xC3\xB1oz");
  // The shared texts are compared with their blanks: 12 characters for the application and 4 for
  // the group. Trimming them anywhere on the way to the JSON would fail here.
  EXPECT_EQ(shared["KVB:APLICACION"], "CONTA       ");
  EXPECT_EQ(shared["KVB:GRUPO"], "G1  ");
  EXPECT_EQ(shared["KVB:A_MOD"], 0);
  EXPECT_EQ(shared["KVB:A_VERONLY"], 0);
  // This one is a text, while the flags above are numbers. JSON equality does not convert between
  // the two, so the type is checked along with the value.
  EXPECT_EQ(shared["KVB:OCULTAARBOL"], "1");
  // Only the beginning is compared, but with the blank after the version, so that "7.10" would not
  // pass for "7.1".
  EXPECT_EQ(shared["KVB:CNFOPCION"].get<std::string>().substr(0, 4), "7.1 ");
  EXPECT_EQ(shared["GLO:BOTON"], "S");
  EXPECT_EQ(shared["GLO:ACENTOS"], 1);
  // The tree keeps the procedure in hand and then names itself.
  EXPECT_EQ(shared["KVB:PROCESO"], "TavRIX:TreeApp           ");
  EXPECT_EQ(states[1]["command"], "quit");
}

// The order of the script matters. The first six commands are refused and must leave the state
// alone; "use 9999" is accepted and moves the console to another thread, so it can only come after
// them, and the last line shows what a command meets there.
TEST(SuiteConsole, RefusedCommandsSayWhyAndChangeNothing) {
  const std::string script =
      "highlight 9999\n"
      "choose 9999\n"
      "press ?NoSuchButton\n"
      "press ?LIST1\n"
      "answer yes\n"
      "fold 9999\n"
      "use 9999\n"
      "highlight 1\n";
  const SuiteRun run = RunJson({}, script);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_EQ(states.size(), 10u) << run.out;
  // Everything but the command, the error, the warning and the events: the tree with its rows and
  // controls, the windows, the shared values and the registry are compared whole.
  const Json before = Unchangeable(states[0]);
  for (std::size_t i = 1; i <= 6; ++i) {
    SCOPED_TRACE(states[i]["command"].dump());
    ASSERT_TRUE(states[i].contains("error"));
    EXPECT_TRUE(states[i]["error"].is_string());
    EXPECT_EQ(Unchangeable(states[i]), before);
  }
  EXPECT_NE(states[3]["error"].get<std::string>().find("no control named ?NoSuchButton"), std::string::npos);
  EXPECT_NE(states[4]["error"].get<std::string>().find("not a button"), std::string::npos);
  EXPECT_NE(states[5]["error"].get<std::string>().find("no message box"), std::string::npos);
  // use is the suite's and always works; there is no tree on that thread.
  EXPECT_FALSE(states[7].contains("error"));
  EXPECT_TRUE(states[7]["tree"].is_null());
  // Moving to a thread without a tree changes which tree is shown, not which trees are running.
  EXPECT_EQ(states[7]["trees"], states[0]["trees"]);
  EXPECT_EQ(states[8]["error"], "no thread 9999");
}

TEST(SuiteConsole, HiddenAndDisabledControlsRefuseThePerson) {
  // LEERSPR "1": the rights of single controls are read. "1d" disables,
  // "1" with a blank hides, "2X" disables only when the tree is opened with
  // request 2, which the host sets on the tree's thread.
  const std::vector<std::string> rights = {"--read-rights", "1",          "--control", "?Button1=1d",
                                           "--control",     "?Button8=1", "--control", "?Button7=2X"};
  // A copy, because the second run below needs the same rights without the request: ?Button7=2X
  // must then leave the button enabled.
  std::vector<std::string> changing = rights;
  changing.insert(changing.end(), {"--request", "2"});
  // The names are typed in three different spellings on purpose: the console finds a control
  // whatever the case of its letters, while ControlNamed compares exactly and needs the capitals
  // of the state.
  const SuiteRun run = RunJson(changing, "press ?Button1\npress ?button8\npress ?BUTTON7\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_EQ(states.size(), 5u);
  // These three checks carry the reason for the refusals, since the loop below accepts any error
  // text. ControlNamed returns a pointer into the state, so the states have to outlive its use.
  EXPECT_EQ((*ControlNamed(states[0], "?BUTTON1"))["disabled"], true);
  EXPECT_EQ((*ControlNamed(states[0], "?BUTTON8"))["hidden"], true);
  EXPECT_EQ((*ControlNamed(states[0], "?BUTTON7"))["disabled"], true);
  const Json before = Unchangeable(states[0]);
  for (std::size_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(states[i]["command"].dump());
    EXPECT_TRUE(states[i].contains("error"));
    EXPECT_EQ(Unchangeable(states[i]), before);
    // Unchangeable leaves the events out of the comparison, so they are checked on their own: a
    // refused press must not reach the program at all.
    EXPECT_TRUE(states[i]["events"].empty()) << states[i]["events"].dump();
  }

  const SuiteRun plain = RunJson(rights, "press ?Button7\n");
  ASSERT_EQ(plain.exit_code, 0) << plain.err;
  const std::vector<Json> plain_states = plain.States();
  ASSERT_EQ(plain_states.size(), 3u);
  // Without the request the same right has no effect, and the press that was refused above goes
  // through.
  EXPECT_EQ((*ControlNamed(plain_states[0], "?BUTTON7"))["disabled"], false);
  EXPECT_FALSE(plain_states[1].contains("error")) << plain_states[1]["error"];
}

// Nine lines of input must give exactly nine states between the start and the end. A line that was
// split, joined to the next or dropped would change the count of 11.
TEST(SuiteConsole, BadInputNeverCrashesAndChangesNothing) {
  std::string script;
  script += "\xC3\x28\xFF\n";                       // ill-formed UTF-8
  // The length has to be given, for a string built from the literal alone would stop at the NUL
  // and lose the line end. It is 6 for "press ", 1 for the NUL, 8 for ?BUTTON7 and 1 for the line
  // end: 16. The line of three NUL bytes below needs its 4 for the same reason.
  script += std::string("press \0?BUTTON7\n", 16);  // a NUL byte
  script += std::string(1 << 20, 'a') + "\n";       // a line of 1 MiB
  script += "frobnicate 1 2 3\n";
  // Twenty nines are more than an unsigned 64-bit number can hold, so the number must be refused
  // and not wrapped round to some row. The 0xFFFFFFFFFF below likewise needs 40 bits.
  script += "highlight 99999999999999999999\n";
  script += "resize -5 10\n";
  script += "post 0xFFFFFFFFFF\n";
  script += "find " + std::string(300, 'x') + "\n";  // longer than ?LOC:FIND holds
  script += std::string("\0\0\0\n", 4);
  const SuiteRun run = RunJson({}, script);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  // The output is cut in the message so that a failure does not print what may be a very long
  // line; the command is cut to 100 characters below for the same reason.
  ASSERT_EQ(states.size(), 11u) << run.out.substr(0, 3000);
  const Json before = Unchangeable(states[0]);
  for (std::size_t i = 1; i <= 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(states[i].contains("error")) << states[i]["command"].dump().substr(0, 100);
    EXPECT_EQ(Unchangeable(states[i]), before);
    EXPECT_TRUE(states[i]["events"].empty()) << states[i]["events"].dump();
  }
  EXPECT_TRUE(states[1].contains("warning"));
  // C3 opens a sequence of two bytes, but 28 cannot continue it and is read as "(" by itself; FF
  // is never valid in UTF-8. Each bad byte becomes one U+FFFD (EF BF BD), and the warning tells
  // that something was replaced.
  EXPECT_EQ(states[1]["command"], "\xEF\xBF\xBD(\xEF\xBF\xBD");
  EXPECT_NE(states[3]["error"].get<std::string>().find("longer than"), std::string::npos);
  EXPECT_NE(states[8]["error"].get<std::string>().find("at most 255"), std::string::npos);
}

TEST(SuiteConsole, QuitEndsTheSiblingsAndLaterInputIsNotRead) {
  const SuiteRun run = RunJson({}, "wait\nquit\nopen\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[1]["command"], "wait");
  EXPECT_FALSE(states[1].contains("error"));
  // A wait with nothing going on has no events. This also shows that events are not carried from
  // one state to the next.
  EXPECT_TRUE(states[1]["events"].empty());
  EXPECT_EQ(states[2]["command"], "quit");
  EXPECT_EQ(CallsEndingWith(states[2], ":KILL"), WithSuffix(":KILL"));
  // A state has the events of its own command only, so the :INIT calls of the start must not turn
  // up again beside the :KILL calls.
  EXPECT_TRUE(CallsEndingWith(states[2], ":INIT").empty());
}

TEST(SuiteConsole, EndOfInputDuringAMessageBoxEndsCleanly) {
  // The search finds nothing and asks; the input ends before an answer.
  const SuiteRun run = RunJson({}, "find zzz\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_EQ(states.size(), 3u);
  // Makes sure that the box really was open when the input ended; without it the test would only
  // repeat an ordinary ending.
  EXPECT_TRUE(states[1]["tree"]["message"].is_object());
  EXPECT_TRUE(states[2]["command"].is_null());
  EXPECT_EQ(CallsEndingWith(states[2], ":KILL"), WithSuffix(":KILL"));
  EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST(SuiteConsole, NoOpenStartsWithoutATreeAndOpenAddsOne) {
  const SuiteRun run = RunJson({"--no-open"}, "highlight 1\nopen\nopen\nuse 0\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_EQ(states.size(), 6u);
  EXPECT_TRUE(states[0]["tree"].is_null());
  EXPECT_EQ(states[0]["trees"], Json::array());
  // The siblings are not in question here: with --no-open it is the start of a tree that must be
  // missing from the events.
  EXPECT_TRUE(EventsOf(states[0], "start").empty());
  EXPECT_NE(states[1]["error"].get<std::string>().find("no tree window is open"), std::string::npos);
  const Json first = states[2]["tree"]["thread"];
  const Json second = states[3]["tree"]["thread"];
  ASSERT_TRUE(first.is_number());
  ASSERT_TRUE(second.is_number());
  EXPECT_NE(first, second);
  // The state shows the tree opened last, while the list keeps both in the order they were opened.
  EXPECT_EQ(states[3]["trees"], Json::array({first, second}));
  ASSERT_EQ(EventsOf(states[3], "start").size(), 1u);
  EXPECT_EQ(EventsOf(states[3], "start")[0]["start"], "TavRIX:TreeApp");
  EXPECT_TRUE(states[4].contains("error"));  // use 0: no thread is number 0
}

TEST(SuiteConsole, WindowsListsEveryOpenWindowButTheTreesAndEveryMessageBox) {
  // Each line prepares the next: ?Button7 unfolds the whole tree, choosing row 3 opens a
  // procedure, alt+f12 asks its question, yes opens the security window, and ?cancelar closes it.
  // Five commands, the start and the end make seven states.
  const SuiteRun run = RunJson({}, "press ?Button7\nchoose 3\nkey alt+f12\nanswer yes\npress ?cancelar\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_EQ(states.size(), 7u) << run.out;
  const Json tree_thread = states[0]["tree"]["thread"];
  for (const Json& state : states) ASSERT_TRUE(state.contains("windows")) << state.dump();

  // The procedure that the tree started, on its own thread.
  ASSERT_EQ(states[2]["windows"].size(), 1u) << states[2]["windows"].dump();
  const Json& procedure = states[2]["windows"][0];
  const std::vector<std::string> keys = {"id",     "thread",   "kind", "name",    "title",
                                         "hidden", "controls", "rows", "selected"};
  std::vector<std::string> found;
  for (const auto& [key, value] : procedure.items()) found.push_back(key);
  EXPECT_EQ(found, keys);
  EXPECT_EQ(procedure["kind"], "window");
  EXPECT_EQ(procedure["name"], "WUPA$BRWFMT");
  EXPECT_EQ(procedure["title"], "wupa:BrwFMT");
  // Ties the window to the start event of the same command: the thread started by the choice is
  // the one that owns the window.
  EXPECT_EQ(procedure["thread"], EventsOf(states[2], "start")[0]["thread"]);
  EXPECT_EQ(procedure["controls"].back()["name"], "?CLOSE");
  EXPECT_EQ(procedure["controls"].back()["text"], "&Cerrar");

  // The question is a message box over the tree; then the security
  // definition stands in front of the tree, on the tree's own thread.
  ASSERT_EQ(states[3]["windows"].size(), 2u);
  // The procedure's window stays open at index 0 through the rest of the script, so whatever comes
  // in front of the tree is at index 1.
  const Json& question = states[3]["windows"][1];
  EXPECT_EQ(question["kind"], "message");
  EXPECT_EQ(question["thread"], tree_thread);
  EXPECT_TRUE(question["over"].is_number()) << question.dump();
  EXPECT_EQ(question["title"], states[3]["tree"]["message"]["title"]);
  EXPECT_EQ(question["buttons"], Json::array({"yes", "cancel"}));

  ASSERT_EQ(states[4]["windows"].size(), 2u);
  const Json& security = states[4]["windows"][1];
  EXPECT_EQ(security["kind"], "window");
  EXPECT_EQ(security["name"], "KVB40$KVB045");
  EXPECT_EQ(security["thread"], tree_thread);
  EXPECT_EQ(security["title"], "TavRIX:TreeApp");
  ASSERT_EQ(security["rows"].size(), 5u);
  // A list of pairs becomes a JSON object, so the row is compared whole and a further key in it
  // would fail.
  EXPECT_EQ(security["rows"][0], Json({{"record", 1}, {"level", 1}, {"text", "?Button1: normal"}, {"shown", true}}));
  EXPECT_EQ(security["security"]["rights"][0],
            Json({{"control", "?Button1"}, {"right", "normal"}, {"value", "  "}, {"changed", false}}));
  // The question stood over the tree window, so its "over" is the id of the tree's window. The
  // security window shares the tree's thread and its title, and the id is what tells the two
  // apart.
  EXPECT_NE(security["id"], question["over"]) << "a window of its own";

  // Its cancel button is pressed as the buttons of the tree are.
  EXPECT_FALSE(states[5].contains("error")) << states[5]["error"];
  ASSERT_EQ(states[5]["windows"].size(), 1u);
  EXPECT_EQ(states[5]["windows"][0]["name"], "WUPA$BRWFMT");
  EXPECT_EQ(states[5]["trees"], states[0]["trees"]);
}

TEST(SuiteConsole, HelpListsEveryCommandOnALineOfItsOwn) {
  const SuiteRun run = RunJson({}, "help\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_EQ(states.size(), 3u);
  ASSERT_TRUE(states[1].contains("help")) << states[1].dump();
  const Json& help = states[1]["help"];
  ASSERT_TRUE(help.is_array()) << states[1].dump();
  std::vector<std::string> words;
  // Takes the command word of each line. For a line without a blank find gives npos, and substr
  // then keeps the whole line, so a command without arguments needs no case of its own.
  for (const Json& line : help) words.push_back(line.get<std::string>().substr(0, line.get<std::string>().find(' ')));
  // Whole and in order: a command added to the suite has to be added here at its place in the
  // help.
  EXPECT_EQ(words,
            (std::vector<std::string>{"open",  "use",    "highlight", "choose", "pick",   "find", "exact", "press",
                                      "fold",  "unfold", "key",       "answer", "resize", "post", "close", "show",
                                      "right", "save",   "cancel",    "wait",   "help",   "quit"}));
  EXPECT_FALSE(states[1].contains("error"));
  EXPECT_TRUE(states[1]["tree"].is_object()) << "the state is there as after every command";
  EXPECT_FALSE(states[0].contains("help"));
}

TEST(SuiteConsole, ShowBringsBackEveryHiddenTree) {
  // Two trees, both hidden by their own button; `show` posts 99999 to each.
  const SuiteRun run = RunJson({}, "press ?Button4\nopen\npress ?Button4\nshow\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_EQ(states.size(), 6u);
  EXPECT_EQ(states[3]["tree"]["hidden"], true);
  EXPECT_FALSE(states[4].contains("error")) << states[4]["error"];
  const Json trees = states[4]["trees"];
  ASSERT_EQ(trees.size(), 2u);
  std::vector<Json> posts = EventsOf(states[4], "post");
  ASSERT_EQ(posts.size(), 2u) << states[4]["events"].dump();
  for (std::size_t i = 0; i < 2; ++i) {
    // One post to each tree, in the order of the list. The sender, thread 1, has no tree window of
    // its own, as the first case of ErrorsSayWhatIsTrue also shows.
    EXPECT_EQ(posts[i], Json({{"post", 99999}, {"control", 0}, {"to", trees[i]}, {"from", 1}}));
  }
  EXPECT_EQ(states[4]["tree"]["hidden"], false);
  const SuiteRun none = RunJson({"--no-open"}, "show\n");
  // No count is checked before this, so at() is used: it throws if the state is missing, where an
  // index would read past the end.
  EXPECT_EQ(none.States().at(1)["error"], "show: no tree's thread is running");
}

TEST(SuiteConsole, ErrorsSayWhatIsTrue) {
  // The messages are compared whole, numbers included. Every case runs a suite of its own, so the
  // numbers can be foretold: the first tree is on thread 2 and the first procedure chosen from it
  // gets thread 3.
  const struct {
    std::vector<std::string> arguments;
    std::string script;  // the last line is the one refused
    std::string error;
  } cases[] = {
      {{"--no-open"}, "use 1\nhighlight 1\n", "thread 1 has no tree window"},
      {{}, "press ?Button7\nchoose 3\nuse 3\nhighlight 1\n", "thread 3 has no tree window"},  // a procedure's thread
      {{}, "use 99\nhighlight 1\n", "no thread 99"},
      {{}, "use 2\nclose\nhighlight 1\n", "the tree window of thread 2 was closed"},
      // A refused tree says why, as the system services tell it.
      {{"--user", "ANA", "--deny", "TavRIX:TreeApp"},
       "press ?Button7\n",
       "the tree window was refused to user ANA: TavRIX:TreeApp is denied (--deny)"},
      {{"--user", "ANA", "--deny", "TavRIX:TreeApp", "--no-open"},
       "open\n",
       "the tree window was refused to user ANA: TavRIX:TreeApp is denied (--deny)"},
      {{"--allow", ""}, "press ?Button7\n", "the tree window was refused: no procedure is allowed (--allow \"\")"},
      {{"--user", "ANA", "--allow", "ADM070,NUX:BRWTHY"},
       "press ?Button7\n",
       "the tree window was refused to user ANA: TavRIX:TreeApp is not among the keys allowed (--allow)"},
      {{}, "press ?Button7\nunfold 3\n", "unfold: row 3 has no branch to unfold"},
      {{}, "fold 15\n", "fold: row 15 is not shown: a branch above it is folded"},
      {{}, "highlight 18\n", "highlight: the tree has no row 18 (its rows are 1 to 17)"},
      {{}, "press ?Button4\npress ?Button7\n", "press: the tree window is hidden (show brings it back)"},
      {{}, "find zzz\nexact on\n", "exact: a message box is open over the tree window (answer it)"},
      {{}, "press ?Button4\nclose\n", "close: the tree window is hidden (show brings it back)"},
      {{},
       "key alt+f12\nanswer yes\nhighlight 1\n",
       "highlight: the tree window is behind window 2 (KVB40$KVB045) of its thread (close closes it)"},
      {{},
       "key alt+f12\nanswer yes\npress ?Button7\n",
       "press: window 2 (KVB40$KVB045) in front of the tree window has no control named ?Button7"},
      {{}, "find\n", "find takes a text, got nothing: find TEXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const SuiteRun run = RunJson(c.arguments, c.script);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::vector<Json> states = run.States();
    ASSERT_GE(states.size(), 3u);
    // The last state belongs to the end of the input, so the refused line is the one before it.
    // With two commands there are four states, and index 2 is the second command.
    const Json& refused = states[states.size() - 2];
    // An answer without an error gives an empty text here, which fails against every expected
    // message and shows the difference.
    EXPECT_EQ(refused.value("error", std::string()), c.error) << refused["command"];
  }
}

// A hit inside a folded branch is drawn with its branch open, as the
// desktops show it, so the rows the person then reads can be taken.
TEST(SuiteConsole, TheBranchOfAHitInsideAFoldedOneCanBeTakenAsItIsDrawn) {
  const SuiteRun run = RunJson({}, "find patron\nchoose 4\nhighlight 2\nfold 15\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_EQ(states.size(), 6u);
  EXPECT_EQ(states[1]["tree"]["selected"], 4);
  // Rows are counted from 0 here, so index 3 is row 4, the hit. It is selected and still marked as
  // not shown.
  EXPECT_EQ(states[1]["tree"]["rows"][3]["shown"], false) << "the folding itself is as it was";
  for (std::size_t i : {2u, 3u}) EXPECT_FALSE(states[i].contains("error")) << states[i]["error"];
  EXPECT_FALSE(EventsOf(states[2], "start").empty()) << states[2]["events"].dump();
  EXPECT_EQ(states[3]["tree"]["selected"], 2);
  // The same refusal that a freshly started suite gives: drawing the hit's branch open has not
  // unfolded the branch above row 15.
  EXPECT_EQ(states[4].value("error", std::string()), "fold: row 15 is not shown: a branch above it is folded");
}

TEST(SuiteConsole, FindTypesBlanksAndWarnsOnlyOfTextItTyped) {
  const SuiteRun run = RunJson({}, "find  \npress ?Button4\nfind \xE2\x82\xAC\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_EQ(states.size(), 5u);
  // "find" and two blanks: the one blank after the word, then one typed.
  EXPECT_FALSE(states[1].contains("error")) << states[1]["error"];
  // One blank is a text to search for, unlike a bare "find", which is refused as having got
  // nothing.
  EXPECT_EQ((*ControlNamed(states[1], "?LOC:FIND"))["value"], " ");
  // Refused on the hidden tree: nothing was typed, so nothing was replaced.
  EXPECT_TRUE(states[3].contains("error"));
  // The bytes E2 82 AC are the euro sign, well-formed UTF-8. A warning about it would claim a
  // change to a text that never reached the entry.
  EXPECT_FALSE(states[3].contains("warning")) << states[3]["warning"];
}

TEST(SuiteConsole, TextModeDrawsTheTreeWindow) {
  const SuiteRun run = RunSuite({}, "");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  for (const char* text : {"Administracion", "Definidos por Usuario", "Expandir Todo", "Contraer Todo"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
  }
}

// Through a shell: Linux only (Windows: SuiteWindowsTest.cpp).
#if !defined(_WIN32)
// A suite copied away from the build with its libraries but the module finds
// no module beside its runtime: it says which file it looked for and ends
// with exit 1, having started nothing.
TEST(SuiteConsole, WithoutItsModuleTheSuiteSaysSoAndExitsOne) {
  // The shell gets the suite's path as $0 and its arguments as $@. It copies the program and its
  // libraries into bin and lib of a new folder, removes the module there and runs the copy. The
  // exit code is kept in a variable because removing the folder would replace $?, and the test
  // needs the code of the suite.
  const SuiteRun run =
      RunSuite({"--json"}, "open\n",
               SuiteStart{{},
                          R"(folder=$(mktemp -d) && mkdir "$folder/bin" "$folder/lib" && cp "$0" "$folder/bin/" && )"
                          R"(cp "${0%/*}/../lib/"*.so "$folder/lib/" && rm "$folder/lib/libtavrix.so" && )"
                          R"("$folder/bin/tavrix-suite" "$@"; code=$?; rm -rf "$folder"; exit $code)"});
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_NE(run.err.find("cannot load the module"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("libtavrix.so"), std::string::npos) << run.err;
  // Not even the start state is written, although JSON was asked for and a command was waiting.
  EXPECT_EQ(run.out, "");
}
#endif

}  // namespace
}  // namespace console::testing
