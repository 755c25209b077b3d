// The security database through the real program: the administrator's
// subcommand, the suite answering from the file, the security definition
// saving into it, and what the suite refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SecurityTesting.h"
#include "StateQueries.h"
#include "SuiteProcess.h"
#include "WorkedExample.h"
#include "tests/support/TestFolder.h"

#include <sqlite3.h>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace console::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kApplication = "CONTA";

std::string Utf8(const fs::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

class SuiteSecurity : public ::testing::Test {
 protected:
  SuiteSecurity() : folder_(made_.Path()), db_(Utf8(folder_ / "security.db")) {}
  void TearDown() override {
    // A test that failed half way may have left the folder read-only.
    std::error_code ignored;
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
  }

  // tavrix-suite security --db <db_> ARGS...
  SuiteRun Security(std::vector<std::string> arguments, const std::string& db = "") {
    arguments.insert(arguments.begin(), {"security", "--db", db.empty() ? db_ : db});
    return RunSuite(arguments, "");
  }
  void MustSecurity(const std::vector<std::string>& arguments) {
    const SuiteRun run = Security(arguments);
    ASSERT_EQ(run.exit_code, 0) << run.err << run.out;
  }
  void TwoUsers() {
    AddTwoUsers(kApplication, [this](const std::vector<std::string>& command) { MustSecurity(command); });
  }
  // The suite for `user`, answering from the database, with a script.
  SuiteRun Suite(const std::string& user, const std::string& script, std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {"--security-db", db_, "--user", user, "--application", kApplication};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunJson(arguments, script);
  }
  std::string Listing() {
    const SuiteRun run = Security({"list"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return run.out;
  }
  std::string Bytes(const std::string& path) {
    std::ifstream file(fs::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    return (std::ostringstream() << file.rdbuf()).str();
  }
#if !defined(_WIN32)
  // How the suite starts for a user who is not the files' owner: root
  // writes whatever the modes say, so as root the suite runs as nobody.
  static SuiteStart AsAnotherUser() {
    SuiteStart start;
    if (::geteuid() == 0) start.shell = R"(exec setpriv --reuid=65534 --regid=65534 --clear-groups "$0" "$@")";
    return start;
  }
#endif
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(Utf8(entry.path().filename()));
    return names;
  }
  // Runs raw SQL on the file, as another program might.
  void Raw(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(db_.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
  }

  tavrix::test::TestFolder made_{"suite-security"};
  fs::path folder_;
  std::string db_;
};

// The loop an administrator makes: in one run the security definition marks
// a control hidden for a group and another disabled for the administrator's
// own; the next tree of that run and the next runs apply them, each to its
// group alone.
TEST_F(SuiteSecurity, RightsSavedInOneRunApplyToTheNextTreesAndRunsOfThatGroupAlone) {
  TwoUsers();
  // A right with no group goes to the user's own: the first line marks ?Button4 for CONT, the
  // second ?Button7 for ADM, Ana's group. The names are typed in mixed case and the tree has them
  // in upper case, so the match must ignore case.
  const SuiteRun defined = Suite("Ana",
                                 "key alt+f12\n"
                                 "answer yes\n"
                                 "right ?button4 hidden CONT\n"
                                 "right ?Button7 disabled\n"
                                 "save\n"
                                 "cancel\n"
                                 "open\n");
  ASSERT_EQ(defined.exit_code, 0) << defined.err;
  const std::vector<Json> states = defined.States();
  // One state comes before the first command, one after each command, and one more at the end: 7
  // commands give 9 states. So states[n] is the answer to command n, as states[5] is to "save".
  // The other scripts in these tests are counted the same way, 4 commands giving 6 states.
  ASSERT_EQ(states.size(), 9u) << defined.out;
  // The shared value is padded with blanks to the four characters a group can have, hence "ADM "
  // here and four blanks for a user without a record. The subcommand's listing prints the same
  // group as "ADM".
  EXPECT_EQ(states[0]["shared"]["KVB:GRUPO"], "ADM ") << "the group is the user's record's";
  EXPECT_EQ(RightShown(states[0], "?BUTTON4"), "normal");
  EXPECT_EQ(RightShown(states[0], "?BUTTON7"), "normal");
  // The security definition, as the JSON shows it.
  const Json& opened = states[2]["windows"].at(0);
  ASSERT_EQ(opened["name"], "KVB40$KVB045") << states[2].dump();
  EXPECT_EQ(opened["security"]["group"], "ADM");
  EXPECT_EQ(opened["security"]["editable"], true);
  // The rights are listed in the window's order: ?Button1, ?loc:find, ?Button7, ?Button8,
  // ?Button4. Index 2 below is therefore ?Button7 and index 4 is ?Button4; a control added to the
  // window moves these indices.
  ASSERT_EQ(opened["security"]["rights"].size(), 5u);
  // A right is a value of two characters: two blanks for normal, "1 " for hidden and "1D" for
  // disabled.
  EXPECT_EQ(opened["security"]["rights"][4],
            (Json{{"control", "?Button4"}, {"right", "normal"}, {"value", "  "}, {"changed", false}}));
  // The window shows one group at a time. The right for CONT switched it to that group and the
  // next one, without a group, switched it back, so ?Button4's change is not in this list. The
  // status still counts both changes, since one save writes them all.
  const Json& changed = states[4]["windows"].at(0)["security"];
  EXPECT_EQ(changed["group"], "ADM") << "back to the user's own group";
  EXPECT_EQ(changed["rights"][2],
            (Json{{"control", "?Button7"}, {"right", "disabled"}, {"value", "1D"}, {"changed", true}}));
  EXPECT_EQ(changed["status"], "2 cambios sin guardar");
  const Json& saved = states[5]["windows"].at(0)["security"];
  // The message after << is evaluated only when the check fails, which is when the state does have
  // an "error" member to read.
  EXPECT_FALSE(states[5].contains("error")) << states[5]["error"];
  EXPECT_EQ(saved["rights"][2]["changed"], false);
  EXPECT_NE(saved["status"].get<std::string>().find("pasa a \"1\""), std::string::npos) << saved["status"];
  EXPECT_TRUE(states[6]["windows"].empty()) << "cancel closed the window";
  // The next tree of the same run, on a thread of its own.
  EXPECT_EQ(states[7]["tree"]["thread"], 3);
  // Only ?Button7 was marked for ADM, so it alone changes in Ana's tree. ?Button4 staying normal
  // shows that the right saved for CONT does not reach the group of the user who saved it.
  EXPECT_EQ(RightShown(states[7], "?BUTTON7"), "disabled");
  EXPECT_EQ(RightShown(states[7], "?BUTTON4"), "normal");

  // The next runs: Beto's group has ?Button4 hidden; Ana's tree has only her own.
  const SuiteRun beto = Suite("Beto", "");
  ASSERT_EQ(beto.exit_code, 0) << beto.err;
  const Json beto_start = beto.States().at(0);
  EXPECT_EQ(RightShown(beto_start, "?BUTTON4"), "hidden");
  EXPECT_EQ(RightShown(beto_start, "?BUTTON7"), "normal");
  std::vector<Json> asked = EventsOf(beto_start, "call");
  // Only the LEERSCC calls are kept, so that asked[0] is the first of them; the check that follows
  // stops the test before an empty list is indexed.
  std::erase_if(asked, [](const Json& call) { return call["call"] != "LEERSCC"; });
  ASSERT_FALSE(asked.empty()) << "the rights were read through LEERSCC";
  EXPECT_EQ(asked[0]["args"][3], "CONT");
  const SuiteRun ana = Suite("Ana", "");
  ASSERT_EQ(ana.exit_code, 0) << ana.err;
  EXPECT_EQ(RightShown(ana.States().at(0), "?BUTTON4"), "normal");
  EXPECT_EQ(RightShown(ana.States().at(0), "?BUTTON7"), "disabled");
  EXPECT_EQ(Files(), std::vector<std::string>{"security.db"}) << "nothing is written beside the database";
}

TEST_F(SuiteSecurity, WithoutADatabaseTheDefinitionShowsTheRightsAndRefusesChanges) {
  // With no database the rights come from the options, so ?Button4 opens as disabled from its
  // "1D". The refusals do not end the run: the script goes on and the exit code stays 0.
  const SuiteRun run = RunJson({"--read-rights", "1", "--control", "?Button4=1D"},
                               "key alt+f12\nanswer yes\nright ?Button4 hidden\nsave\nright ?Nothing hidden\ncancel\n"
                               "right ?Button4 hidden\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_EQ(states.size(), 9u) << run.out;
  const Json& security = states[2]["windows"].at(0)["security"];
  EXPECT_EQ(security["editable"], false);
  EXPECT_EQ(security["rights"][4]["right"], "disabled");
  const std::string no_database =
      "without a security database the rights are only shown (start the suite with --security-db FILE)";
  EXPECT_EQ(states[3]["error"], "right: " + no_database);
  EXPECT_EQ(states[4]["error"], "save: " + no_database);
  EXPECT_EQ(states[5]["error"], "right: " + no_database);
  EXPECT_FALSE(states[6].contains("error"));
  // The command is the same as in states[3], but the cancel before it closed the window. The
  // missing window is reported ahead of the missing database.
  EXPECT_EQ(states[7]["error"], "right: the security definition is not open (key alt+f12 on the tree opens it)");
}

TEST_F(SuiteSecurity, TheRightCommandSaysWhatIsWrong) {
  TwoUsers();
  const SuiteRun run = Suite("Ana",
                             "key alt+f12\nanswer yes\nright ?Nothing hidden\nright ?Button4 hidden TOOLONG\n"
                             "right ?Button4 gone\nright ?Button4\nright ?Button4 hidden A\x1b\n"
                             "right ?Butt\x7Fon4 hidden\nright ?" +
                                 std::string(41, 'B') + " hidden\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_EQ(states.size(), 11u) << run.out;
  EXPECT_EQ(states[3]["error"],
            "right: the security definition lists no control named ?Nothing (it lists ?Button1, ?loc:find, ?Button7, "
            "?Button8, ?Button4)");
  EXPECT_EQ(states[5]["error"], "right takes normal, hidden or disabled, not \"gone\"");
  EXPECT_EQ(states[6]["error"],
            "right takes a control name, normal|hidden|disabled and an optional group, got 1 argument");
  // The rule of the security database's texts, the subcommand's too.
  EXPECT_EQ(states[4].value("error", ""), "right: a group has at most 4 characters (this one has 7)");
  EXPECT_EQ(states[7].value("error", ""),
            "right: a group takes no control characters (this one has ESC at character 2)");
  EXPECT_EQ(states[8].value("error", ""),
            "right: a control's name takes no control characters (this one has DEL at character 6)");
  EXPECT_EQ(states[9].value("error", ""), "right: a control's name has at most 41 characters (this one has 42)");
  for (std::size_t i = 3; i < 10; ++i) {
    EXPECT_EQ(states[i]["windows"].at(0)["security"]["group"], "ADM") << "a refused right typed a group";
  }
}

TEST_F(SuiteSecurity, TheSubcommandSetsUpTheDatabaseAndListsItForAPerson) {
  MustSecurity({"user", "add", "ana", "--group", "adm"});
  MustSecurity({"user", "add", "Beto'); DROP TABLE users; --", "--group", "CONT"});
  // Names that would read as other fields if their quotes were not escaped.
  MustSecurity({"user", "add", "Carla\" group \"ADM", "--group", "CONT"});
  MustSecurity({"user", "add", "Dora\\", "--group", "\" X"});
  // Control characters that another program wrote, which no terminal may get.
  Raw("INSERT INTO users VALUES ('EVA' || char(27) || '[2J', 'C' || char(9))");
  MustSecurity({"grant", "--application", "conta", "--user", "ANA", "--procedure", "nux:brwthy"});
  MustSecurity({"grant", "--application", "CONTA", "--group", "adm", "--procedure", "*"});
  MustSecurity({"read-rights", "--application", "CONTA", "--procedure", "TavRIX:TreeApp", "--value", "1"});
  MustSecurity({"control", "--application", "CONTA", "--procedure", "TavRIX:TreeApp", "--control", "?Button4",
                "--group", "CONT", "--right", "1"});
  EXPECT_EQ(Listing(), "security database " + Quoted(db_) +
                           " (schema version 1)\n"
                           "users:\n"
                           "  user \"ANA\" group \"ADM\"\n"
                           "  user \"BETO'); DROP TABLE USERS; --\" group \"CONT\"\n"
                           "  user \"CARLA\\\" GROUP \\\"ADM\" group \"CONT\"\n"
                           "  user \"DORA\\\\\" group \"\\\" X\"\n"
                           "  user \"EVA\\u001b[2J\" group \"C\\t\"\n"
                           "grants:\n"
                           "  application \"CONTA\" user \"ANA\" procedure \"NUX:BRWTHY\"\n"
                           "  application \"CONTA\" group \"ADM\" procedure \"*\"\n"
                           "read rights:\n"
                           "  application \"CONTA\" procedure \"TAVRIX:TREEAPP\" value \"1\"\n"
                           "control rights:\n"
                           "  application \"CONTA\" procedure \"TAVRIX:TREEAPP\" control \"?BUTTON4\" group \"CONT\" "
                           "right \"1 \"\n");
  // Taking back.
  const SuiteRun revoked =
      Security({"revoke", "--application", "conta ", "--user", "ana", "--procedure", "NUX:BRWTHY"});
  ASSERT_EQ(revoked.exit_code, 0) << revoked.err;
  EXPECT_EQ(revoked.out, "revoked \"NUX:BRWTHY\" in application \"CONTA\" from user \"ANA\"\n");
  const SuiteRun again = Security({"revoke", "--application", "CONTA", "--user", "ANA", "--procedure", "NUX:BRWTHY"});
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_EQ(again.out, "no grant of \"NUX:BRWTHY\" in application \"CONTA\" to user \"ANA\": nothing revoked\n");
  MustSecurity({"control", "--application", "CONTA", "--procedure", "TavRIX:TreeApp", "--control", "?button4",
                "--group", "cont", "--right", "  "});
  MustSecurity({"user", "remove", "Beto'); DROP TABLE users; --"});
  const std::string listing = Listing();
  EXPECT_EQ(listing.find("BETO"), std::string::npos) << listing;
  EXPECT_NE(listing.find("control rights: none\n"), std::string::npos) << "two blanks are normal: no row";
}

// copy-to between two files, as between a file and a server: a target that
// is not there is made, as every write of the subcommand makes its file, and
// lists what the source lists; a source that is not there is refused and
// makes nothing.
TEST_F(SuiteSecurity, CopyToCopiesTheDatabaseIntoAnotherFileAndRefusesASourceThatIsNotThere) {
  TwoUsers();
  MustSecurity({"control", "--application", kApplication, "--procedure", "TavRIX:TreeApp", "--control", "?Button4",
                "--group", "CONT", "--right", "1"});
  const std::string copy = Utf8(folder_ / "copia de seguridad.db");
  const SuiteRun copied = Security({"copy-to", "--db", copy});
  ASSERT_EQ(copied.exit_code, 0) << copied.err;
  EXPECT_EQ(copied.out, "copied 2 users, 2 grants, 0 read rights and 1 control right from " + Quoted(db_) + " into " +
                            Quoted(copy) + "\n");
  const std::string listing = Listing();
  const SuiteRun listed = Security({"list"}, copy);
  EXPECT_EQ(listed.out, "security database " + Quoted(copy) + listing.substr(listing.find(" (schema version")));

  const std::string missing = Utf8(folder_ / "missing.db");
  const SuiteRun refused = Security({"copy-to", "--db", Utf8(folder_ / "other.db")}, missing);
  EXPECT_EQ(refused.exit_code, 7);
  EXPECT_EQ(refused.err, "tavrix-suite: security: " + missing +
                             ": no such security database (tavrix-suite security --db " + missing +
                             " ... makes one)\n");
  std::vector<std::string> files = Files();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"copia de seguridad.db", "security.db"}));
}

TEST_F(SuiteSecurity, MalformedSubcommandsExitTwoAndTouchNoFile) {
  // Each command has a single fault, so a refusal can only come from that one: a missing part, a
  // user and a group together, a value that is too long, a character that cannot be stored, or the
  // subcommand not in first place. No database exists yet, so the refusal must come before a file
  // is made.
  const std::vector<std::vector<std::string>> cases = {
      {"security", "user", "add", "ANA", "--group", "ADM"},  // no --db
      {"security", "--db", db_},
      {"security", "--db", db_, "user", "add", "ANA"},
      {"security", "--db", db_, "user", "add", "ANA", "--group", "TOOLONG"},
      {"security", "--db", db_, "user", "add", std::string(31, 'A'), "--group", "ADM"},
      {"security", "--db", db_, "grant", "--application", "CONTA", "--procedure", "X"},
      {"security", "--db", db_, "grant", "--application", "CONTA", "--user", "A", "--group", "G", "--procedure", "X"},
      {"security", "--db", db_, "read-rights", "--application", "CONTA", "--procedure", "X", "--value", "12"},
      {"security", "--db", db_, "control", "--application", "CONTA", "--procedure", "X", "--control", "?B", "--group",
       "G", "--right", "123"},
      {"security", "--db", db_, "user", "add", "Mu\xE2\x82\xACoz", "--group", "G"},  // not ISO 8859-1
      {"--json", "security", "--db", db_, "list"},
  };
  for (const auto& arguments : cases) {
    const SuiteRun run = RunSuite(arguments, "");
    std::string line;
    for (const std::string& argument : arguments) line += argument + " ";
    EXPECT_EQ(run.exit_code, 2) << line << "\n" << run.err;
    // rfind with position 0 can only match at the very start, so this checks that the message
    // begins with the program's name.
    EXPECT_EQ(run.err.rfind("tavrix-suite: ", 0), 0u) << line << "\n" << run.err;
  }
  EXPECT_TRUE(Files().empty()) << "a malformed command made a file";
}

// A command line that is not understood says which word was not, or which
// option was given twice, in the words of the command it was given to.
TEST_F(SuiteSecurity, AMalformedCommandSaysWhichWordWasNotUnderstood) {
  struct Case {
    std::vector<std::string> arguments;
    std::string said;
  };
  const Case cases[] = {
      {{"security", "--db", db_},
       "security: a command is missing: it takes user, grant, revoke, read-rights, control, list or copy-to"},
      {{"security", "--db", db_, "frob", "x"},
       "security: \"frob\" is not understood: it takes user, grant, revoke, read-rights, control, list or copy-to"},
      {{"security", "--db", db_, "user", "delete", "ANA"},
       "security user: \"delete\" is not understood: it takes add or remove"},
      {{"security", "--db", db_, "user"}, "security user: a command is missing: it takes add or remove"},
      {{"security", "--db", db_, "list", "extra", "more"}, "security list: \"extra\" is not understood"},
      {{"security", "--db", db_, "user", "add", "A", "--group", "G", "user", "remove", "B"},
       "security user add: \"user\" is not understood"},
      {{"security", "--db", db_, "grant", "--application", "A", "--app\x1b", "B", "--user", "U", "--procedure", "X"},
       "security grant: \"--app\\u001b\" is not understood"},
      {{"security", "--db", db_, "--db", db_ + "2", "list"}, "security: --db is given 2 times; give it once"},
      // copy-to's target and the source each have a --db of their own.
      {{"security", "copy-to", "--db", db_}, "security: --db is required"},
      {{"security", "--db", db_, "copy-to"}, "security copy-to: --db is required"},
      {{"security", "--db", db_, "copy-to", "--db", db_ + "2", "--db", db_ + "3"},
       "security copy-to: --db is given 2 times; give it once"},
      {{"security", "--db", db_, "user", "add", "A", "--group", "G", "--group", "H"},
       "security user add: --group is given 2 times; give it once"},
      {{"--user", "A", "--user", "B", "--json"}, "--user is given 2 times; give it once"},
  };
  for (const Case& c : cases) {
    const SuiteRun run = RunSuite(c.arguments, "");
    EXPECT_EQ(run.exit_code, 2) << c.said;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "tavrix-suite: " + c.said);
  }
  EXPECT_TRUE(Files().empty()) << "a malformed command made a file";
}

// The texts of the security database keep one rule wherever they are set,
// here as the console's `right` does: no control character, and each at most
// as long as what it is compared with.
TEST_F(SuiteSecurity, TheSubcommandRefusesControlCharactersAndOverlongTexts) {
  const std::string control_41 = "?" + std::string(40, 'B');
  MustSecurity({"control", "--application", "CONTA", "--procedure", std::string(255, 'P'), "--control", control_41,
                "--group", "CONT", "--right", "1"});
  struct Case {
    std::vector<std::string> arguments;
    const char* said;
  };
  const Case cases[] = {
      {{"user", "add", "Beto\t", "--group", "CONT"},
       "NAME: a user's name takes no control characters (this one has TAB at character 5)"},
      {{"user", "add", "Beto", "--group", "C\x1b"},
       "--group: a group takes no control characters (this one has ESC at character 2)"},
      {{"grant", "--application", "CON\nTA", "--group", "G", "--procedure", "*"},
       "--application: an application takes no control characters (this one has a line feed at character 4)"},
      {{"grant", "--application", "CONTA", "--user", "ANA", "--procedure", std::string(10240, 'P')},
       "--procedure: a procedure key has at most 255 characters (this one has 10240)"},
      {{"revoke", "--application", "CONTA", "--user", "ANA", "--procedure", "NUX\x7F"},
       "--procedure: a procedure key takes no control characters (this one has DEL at character 4)"},
      {{"control", "--application", "CONTA", "--procedure", "P", "--control", control_41 + "B", "--group", "G",
        "--right", "1"},
       "--control: a control's name has at most 41 characters (this one has 42)"},
      {{"read-rights", "--application", "CONTA", "--procedure", "P", "--value", "\x1b"},
       "--value: a read-rights value takes no control characters (this one has ESC at character 1)"},
  };
  const std::string before = Bytes(db_);
  for (const Case& c : cases) {
    const SuiteRun run = Security(c.arguments);
    EXPECT_EQ(run.exit_code, 2) << c.said;
    EXPECT_EQ(run.err.rfind(std::string("tavrix-suite: security: ") + c.said + "\n", 0), 0u) << run.err;
  }
  EXPECT_TRUE(Bytes(db_) == before) << "a refused text was written";
}

TEST_F(SuiteSecurity, TheSuiteRefusesADatabaseItCannotUseWithExitSeven) {
  TwoUsers();
  const std::string good = Bytes(db_);
  struct Case {
    const char* what;
    std::string bytes;  // what the file holds; empty: no file
    const char* said;
  };
  std::string other_version = good;
  other_version[63] = 2;  // PRAGMA user_version, the header's four bytes at 60
  std::string corrupt = good;
  for (std::size_t i = 100; i < corrupt.size(); ++i) corrupt[i] = static_cast<char>(i * 7);
  // The users table as another program might have made it: a column of
  // another name, which every question would have failed on.
  std::string other_columns = good;
  const std::size_t column = other_columns.find("group_code TEXT NOT NULL\n) WITHOUT ROWID");
  ASSERT_NE(column, std::string::npos);
  other_columns.replace(column, 10, "group_kode");
  const Case cases[] = {
      {"missing", "", "no such security database"},
      {"another schema version", other_version, "holds schema version 2, this program knows version 1 only"},
      {"not a database", "name,group\nANA,ADM\n", "is not a security database"},
      {"corrupt", corrupt, "corrupt"},
      {"a table of other columns", other_columns, "its table users has other columns, keys or checks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(db_);
    if (!c.bytes.empty()) std::ofstream(db_, std::ios::binary) << c.bytes;
    for (const bool subcommand : {false, true}) {
      const SuiteRun run = subcommand ? Security({"list"}) : Suite("Ana", "");
      EXPECT_EQ(run.exit_code, 7) << run.err;
      EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(db_), std::string::npos) << "the error names the file: " << run.err;
      EXPECT_EQ(run.out, "") << "no state before the refusal";
    }
    if (c.bytes.empty()) {
      EXPECT_FALSE(fs::exists(db_)) << "the suite made the missing file";
    } else {
      EXPECT_EQ(Bytes(db_), c.bytes) << "the file was changed";
      // Making is refused too: the file is never rewritten.
      EXPECT_EQ(Security({"user", "add", "X", "--group", "G"}).exit_code, 7);
      EXPECT_EQ(Bytes(db_), c.bytes) << "the subcommand rewrote the file";
    }
  }
}

TEST_F(SuiteSecurity, ADatabaseTakesThePlaceOfTheGroupAndTheAnswerOptions) {
  TwoUsers();
  for (const std::vector<std::string>& more : std::vector<std::vector<std::string>>{{"--group", "ADM"},
                                                                                    {"--allow", "ADM070"},
                                                                                    {"--deny", "ADM070"},
                                                                                    {"--read-rights", "1"},
                                                                                    {"--control", "?Button4=1"}}) {
    const SuiteRun run = Suite("Ana", "", more);
    EXPECT_EQ(run.exit_code, 2) << more[0];
    EXPECT_NE(run.err.find("--security-db and " + more[0] + " cannot go together"), std::string::npos) << run.err;
  }
  // A profile's too.
  const std::string profile = Utf8(folder_ / "suite.profile");
  std::ofstream(profile) << "security-db = " << db_ << "\ndeny = ADM070\n";
  const SuiteRun run = RunJson({"--profile", profile}, "");
  EXPECT_EQ(run.exit_code, 2) << run.err;
  EXPECT_NE(run.err.find("--security-db and --deny cannot go together"), std::string::npos) << run.err;
}

TEST_F(SuiteSecurity, AUserWhoIsNotInTheDatabaseIsGrantedNothingAndToldSo) {
  TwoUsers();
  const SuiteRun run = Suite("Carla", "");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err,
            "tavrix-suite: user \"Carla\" is not in the security database " + db_ + ": every procedure is refused\n");
  const std::vector<Json> states = run.States();
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states[0]["error"], "the tree window was refused to user Carla: the user is not in the security database");
  EXPECT_EQ(states[0]["shared"]["KVB:GRUPO"], "    ");
  for (const Json& call : EventsOf(states[0], "call")) {
    if (call["call"] == "O_VERIFI") {
      EXPECT_EQ(call["result"], 0) << call.dump();
    }
  }
}

// A tree the database refuses says why, in the words of what the file holds.
TEST_F(SuiteSecurity, ARefusedTreeSaysWhatTheDatabaseLacks) {
  MustSecurity({"user", "add", "Ana", "--group", "ADM"});
  MustSecurity({"grant", "--application", "OTRA", "--group", "ADM", "--procedure", "*"});
  const struct {
    std::string user;
    std::string error;
  } cases[] = {
      {"Ana",
       "the tree window was refused to user Ana: neither the user nor the group ADM holds a grant of "
       "TavRIX:TreeApp in application CONTA"},
      {"", "the tree window was refused: no user is signed in (KVB:USUARIO is empty)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    const SuiteRun run = Suite(c.user, "");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::vector<Json> states = run.States();
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states[0].value("error", std::string()), c.error);
  }
}

// Two suites saving into the same file at once: every change lands, each
// under its own group; the same control's right is one of the two.
TEST_F(SuiteSecurity, TwoSuitesSavingAtOnceLoseNoChange) {
  TwoUsers();
  constexpr int kRounds = 12;
  const auto script = [](const std::string& group) {
    std::string text = "key alt+f12\nanswer yes\n";
    const char* controls[] = {"?Button1", "?loc:find", "?Button7", "?Button8", "?Button4"};
    for (int round = 0; round < kRounds; ++round) {
      text += std::string("right ") + controls[round % 5] + (round % 2 == 0 ? " hidden " : " disabled ") + group + "\n";
      text += "right ?Button8 " + std::string(group == "G1" ? "hidden" : "disabled") + " BOTH\nsave\n";
    }
    return text;
  };
  SuiteRun runs[2];
  std::thread first([&] { runs[0] = Suite("Ana", script("G1")); });
  std::thread second([&] { runs[1] = Suite("Ana", script("G2")); });
  first.join();
  second.join();
  for (const SuiteRun& run : runs) {
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (const Json& state : run.States()) EXPECT_FALSE(state.contains("error")) << state.dump().substr(0, 300);
  }
  const std::string listing = Listing();
  for (const char* group : {"G1", "G2"}) {
    // The last right each round gave each control of the group.
    for (const auto& [control, right] : std::vector<std::pair<std::string, std::string>>{
             {"?BUTTON1", "1 "}, {"?LOC:FIND", "1D"}, {"?BUTTON7", "1D"}, {"?BUTTON8", "1 "}, {"?BUTTON4", "1D"}}) {
      const std::string row = "control \"" + control + "\" group \"" + group + "\" right \"" + right + "\"";
      EXPECT_NE(listing.find(row), std::string::npos) << row << "\n" << listing;
    }
  }
  const bool one_of_them = listing.find("control \"?BUTTON8\" group \"BOTH\" right \"1 \"") != std::string::npos ||
                           listing.find("control \"?BUTTON8\" group \"BOTH\" right \"1D\"") != std::string::npos;
  EXPECT_TRUE(one_of_them) << listing;
  EXPECT_EQ(Files(), std::vector<std::string>{"security.db"});
}

#if !defined(_WIN32)

// A file that the suite may not write (as another user than its owner), or
// one in a folder it may not write, where a save makes its journal, answers
// every question and refuses to save, saying which.
TEST_F(SuiteSecurity, AReadOnlyDatabaseAnswersAndRefusesToSaveSayingWhy) {
  TwoUsers();
  MustSecurity({"control", "--application", kApplication, "--procedure", "TavRIX:TreeApp", "--control", "?Button4",
                "--group", "ADM", "--right", "1"});
  MustSecurity({"read-rights", "--application", kApplication, "--procedure", "TavRIX:TreeApp", "--value", "1"});
  using fs::perms;
  const perms read = perms::owner_read | perms::group_read | perms::others_read;
  const perms write = perms::owner_write | perms::group_write | perms::others_write;
  const perms enter = perms::owner_exec | perms::group_exec | perms::others_exec;
  struct Case {
    const char* what;
    perms file, folder;
    std::string said;
  };
  const Case cases[] = {
      {"the file", read, read | enter | perms::owner_write, db_ + ": is read-only for this user"},
      {"its folder", read | write, read | enter,
       db_ + ": its folder " + folder_.string() + " is read-only for this user, and a save writes its journal there"},
  };
  const std::string before = Bytes(db_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::permissions(db_, c.file);
    fs::permissions(folder_, c.folder);
    const SuiteRun run = RunSuite({"--json", "--security-db", db_, "--user", "Ana", "--application", kApplication},
                                  "key alt+f12\nanswer yes\nright ?Button7 disabled\nsave\n", AsAnotherUser());
    fs::permissions(folder_, perms::owner_all);
    fs::permissions(db_, perms::owner_read | perms::owner_write);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::vector<Json> states = run.States();
    ASSERT_EQ(states.size(), 6u) << run.out;
    EXPECT_EQ(RightShown(states[0], "?BUTTON4"), "hidden") << "the answers come from the file";
    EXPECT_EQ(states[0]["shared"]["KVB:GRUPO"], "ADM ");
    EXPECT_FALSE(states[3].contains("error")) << "a change may be made";
    EXPECT_EQ(states[4].value("error", ""), "save: " + c.said + ": nothing was saved");
    EXPECT_NE(states[2]["windows"][0]["security"]["status"].get<std::string>().find("solo lectura"), std::string::npos);
    EXPECT_TRUE(Bytes(db_) == before) << "the file was written";
    EXPECT_EQ(Files(), std::vector<std::string>{"security.db"});
  }
}

// A save that fails while the suite runs is a command that fails: the state's
// "error" says why, in words a person can act on, as the status line does.
TEST_F(SuiteSecurity, ASaveThatFailsIsAnErrorThatSaysWhy) {
  using fs::perms;
  const std::string moved =
      db_ +
      ": is no longer the file that was opened: it was moved, removed or replaced since (start again to use the "
      "file that is there now)";
  struct Case {
    const char* what;
    std::function<void()> change;
    std::string said;
  };
  const Case cases[] = {
      {"the file removed", [&] { fs::remove(db_); }, moved},
      {"the file moved away", [&] { fs::rename(db_, db_ + ".old"); }, moved},
      {"the file replaced",
       [&] {
         fs::copy_file(db_, db_ + ".new");
         fs::rename(db_ + ".new", db_);
       },
       moved},
      {"the folder made read-only",
       [&] {
         fs::permissions(folder_, perms::owner_write | perms::group_write | perms::others_write,
                         fs::perm_options::remove);
       },
       db_ + ": its folder " + folder_.string() + " is read-only for this user, and a save writes its journal there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove(entry.path());
    TwoUsers();
    // Another user's suite, so that the folder's modes hold for it.
    fs::permissions(folder_, perms::all);
    fs::permissions(db_, perms::all & ~(perms::owner_exec | perms::group_exec | perms::others_exec));
    LiveSuite suite({"--json", "--security-db", db_, "--user", "Ana", "--application", kApplication}, "",
                    AsAnotherUser());
    ASSERT_TRUE(suite.Started());
    suite.Send("key alt+f12\nanswer yes\nright ?Button7 disabled\n");
    ASSERT_TRUE(suite.WaitForLines(4));
    c.change();
    suite.Send("save\n");
    ASSERT_TRUE(suite.WaitForLines(5));
    const SuiteRun run = suite.Finish();
    fs::permissions(folder_, perms::owner_all);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::vector<Json> states = run.States();
    ASSERT_GE(states.size(), 5u) << run.out;
    EXPECT_EQ(states[4].value("error", ""), "save: " + c.said + ": nothing was saved");
    const Json& security = states[4]["windows"].at(0)["security"];
    EXPECT_EQ(security["status"], "No se guard\u00f3 nada: " + c.said + " (1 cambio sin guardar)");
    EXPECT_EQ(security["rights"][2]["changed"], true) << "the change is still to be saved";
  }
}

// A save that had to wait for another program's lock says so in the state
// and lands once the lock is let go; one whose lock another program keeps
// for good fails, saying so, before the console stops waiting for it.
TEST_F(SuiteSecurity, ASaveThatWaitsForAnotherProgramsLockSaysSo) {
  TwoUsers();
  LiveSuite suite({"--json", "--security-db", db_, "--user", "Ana", "--application", kApplication});
  ASSERT_TRUE(suite.Started());
  suite.Send("key alt+f12\nanswer yes\nright ?Button7 disabled\n");
  ASSERT_TRUE(suite.WaitForLines(4));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  suite.Send("save\n");
  EXPECT_FALSE(suite.WaitForLines(5, std::chrono::milliseconds(500))) << "the save did not wait for the lock";
  EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_TRUE(suite.WaitForLines(5));
  // Now the lock is kept until the save gave up.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  suite.Send("right ?Button8 hidden\nsave\n");
  const bool answered = suite.WaitForLines(7);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_TRUE(answered);
  const SuiteRun run = suite.Finish();
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_GE(states.size(), 7u) << run.out;
  EXPECT_FALSE(states[4].contains("error")) << states[4]["error"];
  const Json& waited = states[4]["windows"].at(0)["security"];
  EXPECT_EQ(waited["rights"][2]["changed"], false) << "the change was saved";
  const std::string status = waited["status"];
  EXPECT_EQ(status.rfind("Guardado: 1 cambio, tras esperar ", 0), 0u) << status;
  EXPECT_NE(status.find(" s a que otro programa soltara el archivo"), std::string::npos) << status;

  const std::string error = states[6].value("error", "");
  EXPECT_EQ(error.rfind("save: " + db_ + ": another program kept it locked for ", 0), 0u) << error;
  EXPECT_TRUE(error.ends_with(" s: nothing was saved")) << error;
  EXPECT_EQ(states[6]["windows"].at(0)["security"]["rights"][3]["changed"], true) << "the change is still to be saved";
}

// A write that another program did not finish (it was killed) leaves its
// journal, which only a user who may write the file can roll back: to any
// other the suite and the subcommand say so and what to do, exit 7, and leave
// both files as they are; the owner's `list` then rolls it back.
TEST_F(SuiteSecurity, AJournalAStoppedWriteLeftIsExplainedToAUserWhoCannotRollItBack) {
  TwoUsers();
  const std::string journal = db_ + "-journal";
  {
    // A write in the middle, its changes spilled into the file: the copies
    // of both files are what a killed writer leaves.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(db_.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer,
                           "PRAGMA cache_size = 1; BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM "
                           "n WHERE i < 3000) INSERT INTO control_rights SELECT 'CONTA', 'P' || i, '?B', 'ADM', '1 ' "
                           "FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(fs::exists(journal));
    fs::copy_file(db_, db_ + ".stopped");
    fs::copy_file(journal, journal + ".stopped");
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    fs::rename(db_ + ".stopped", db_);
    fs::rename(journal + ".stopped", journal);
  }
  using fs::perms;
  fs::permissions(db_, perms::owner_read | perms::group_read | perms::others_read);
  fs::permissions(journal, perms::owner_read | perms::group_read | perms::others_read);
  const std::string file = Bytes(db_), left = Bytes(journal);
  const std::string said = db_ + ": a write that another program did not finish left its journal " + journal +
                           ", which only a user who may write the file and its folder can roll back; until then the "
                           "file cannot be read (tavrix-suite security --db " +
                           db_ +
                           " list, run once by such a user, "
                           "does it)";
  for (const bool subcommand : {false, true}) {
    const SuiteRun run = subcommand ? RunSuite({"security", "--db", db_, "list"}, "", AsAnotherUser())
                                    : RunSuite({"--json", "--security-db", db_, "--user", "Ana"}, "", AsAnotherUser());
    EXPECT_EQ(run.exit_code, 7) << run.err;
    EXPECT_EQ(run.err, std::string("tavrix-suite: ") + (subcommand ? "security: " : "") + said + "\n");
    EXPECT_TRUE(Bytes(db_) == file && Bytes(journal) == left) << "a file was changed";
  }
  fs::permissions(db_, perms::owner_read | perms::owner_write);
  const SuiteRun owner = Security({"list"});
  EXPECT_EQ(owner.exit_code, 0) << owner.err;
  EXPECT_FALSE(fs::exists(journal)) << "the owner's list did not roll the write back";
  EXPECT_EQ(owner.out.find("P1"), std::string::npos) << "the stopped write's rows are there";
}

// The file emptied while the suite runs: the next tree is refused, and the
// person reads why on standard error.
TEST_F(SuiteSecurity, AnErrorDuringTheRunAnswersRefused) {
  TwoUsers();
  LiveSuite suite({"--json", "--security-db", db_, "--user", "Ana", "--application", kApplication});
  ASSERT_TRUE(suite.Started());
  ASSERT_TRUE(suite.WaitForLines(1));
  std::ofstream(db_, std::ios::trunc).close();
  suite.Send("open\n");
  ASSERT_TRUE(suite.WaitForLines(2));
  const SuiteRun run = suite.Finish();
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_GE(states.size(), 2u);
  EXPECT_EQ(states[1]
                .value("error", std::string())
                .rfind("the tree window was refused to user Ana: the security database could not answer: " + db_, 0),
            0u)
      << states[1]["error"];
  EXPECT_NE(run.err.find(db_), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("answered as refused"), std::string::npos) << run.err;
}

#endif

// A file in a folder of accents and blanks, as "C:\Área de trabajo" is: the
// name on the command line reaches the file as it is (on Windows through the
// wide command line), and every message names it so.
TEST_F(SuiteSecurity, AFileNamedWithAccentsAndBlanksIsThatFile) {
  const fs::path folder = folder_ / u8"\u00C1rea de trabajo";
  fs::create_directory(folder);
  const std::string db = Utf8(folder / u8"seguridad \u00F1and\u00FA.db");
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"user", "add", "Ana", "--group", "ADM"},
        std::vector<std::string>{"grant", "--application", kApplication, "--group", "ADM", "--procedure", "*"}}) {
    const SuiteRun run = Security(command, db);
    ASSERT_EQ(run.exit_code, 0) << run.err;
  }
  EXPECT_TRUE(fs::is_regular_file(folder / u8"seguridad \u00F1and\u00FA.db")) << "the file has another name";
  const SuiteRun listed = Security({"list"}, db);
  EXPECT_EQ(listed.out.substr(0, listed.out.find('\n')), "security database " + Quoted(db) + " (schema version 1)");
  const SuiteRun suite = RunJson({"--security-db", db, "--user", "Ana", "--application", kApplication}, "");
  ASSERT_EQ(suite.exit_code, 0) << suite.err;
  EXPECT_EQ(suite.States().at(0)["shared"]["KVB:GRUPO"], "ADM ");
  const std::string missing = Utf8(folder / u8"otra \u00E9.db");
  const SuiteRun refused = RunJson({"--security-db", missing, "--user", "Ana"}, "");
  EXPECT_EQ(refused.exit_code, 7);
  EXPECT_EQ(refused.err, "tavrix-suite: " + missing + ": no such security database (tavrix-suite security --db " +
                             missing + " ... makes one)\n");
  EXPECT_FALSE(fs::exists(folder / u8"otra \u00E9.db"));
}

// The README's worked example, run as written: from an empty folder to a
// tree with one control hidden for one group.
TEST_F(SuiteSecurity, TheWorkedExampleOfTheReadmeWorksAsWritten) {
  const WorkedExample example = ReadWorkedExample(TAVRIX_SOURCE_DIR "/README.md");
  ASSERT_TRUE(example.complete) << "the README's worked example was not found whole";
  for (std::vector<std::string> command : example.commands) {
    for (std::string& word : command) {
      if (word == "security.db") word = db_;
    }
    const SuiteRun run = RunSuite(command, "");
    ASSERT_EQ(run.exit_code, 0) << command[2] << " " << run.err;
  }
  const std::string script = example.script;
  // The administrator's run defines the right; then Beto's tree has it.
  const SuiteRun defined = Suite("ana", script);
  ASSERT_EQ(defined.exit_code, 0) << defined.err;
  for (const Json& state : defined.States()) EXPECT_FALSE(state.contains("error")) << state["error"];
  const SuiteRun beto = Suite("beto", "");
  ASSERT_EQ(beto.exit_code, 0) << beto.err;
  EXPECT_EQ(RightShown(beto.States().at(0), "?BUTTON4"), "hidden");
  const SuiteRun ana = Suite("ana", "");
  EXPECT_EQ(RightShown(ana.States().at(0), "?BUTTON4"), "normal");
  const std::string listing = Listing();
  EXPECT_EQ(listing.substr(listing.find('\n') + 1), example.listing) << "the listing is not the README's";
}

}  // namespace
}  // namespace console::testing
