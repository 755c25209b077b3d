// The text console as a person at a terminal reads it, through the real
// program without --json: what the commands take is drawn, the events are
// words, every window that can stand in the way is drawn, and nothing typed
// or pasted reaches the terminal raw.

#include <gtest/gtest.h>

#include "StateQueries.h"
#include "SuiteProcess.h"

namespace console::testing {
namespace {

TEST(SuiteTextMode, RowsShowTheirRecordNumbersAndButtonsTheirNames) {
  const SuiteRun run = RunSuite({}, "press ?Button7\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string expanded = run.out.substr(run.out.find("== press ?Button7"));
  for (const char* text : {"|  1 - Administracion", "|  3     Formatos Generales", "| 14 - Ayuda", "| 15     Registro",
                           "buttons: [Contraer Todo] ?BUTTON8  [Expandir Todo] ?BUTTON7",
                           "[BUTTON] ?BUTTON4  [Definidos por Usuario] ?BUTTON1"}) {
    EXPECT_NE(expanded.find(text), std::string::npos) << text << "\n" << expanded;
  }
}

TEST(SuiteTextMode, EventsAreWordsAndEventsOptionShowsTheirJson) {
  const SuiteRun words = RunSuite({}, "press ?Button4\npost 99999\n");
  ASSERT_EQ(words.exit_code, 0) << words.err;
  for (const char* line :
       {"\n  called RQ40:INIT(\"ErrorClass@", "\n  started TavRIX:TreeApp on thread 2\n",
        "\n  called O_VERIFI(\"\", \"            \", \"TavRIX:TreeApp\") = 1\n",
        "\n  thread 2 notified thread 1: 1, parameter 0\n", "\n  thread 2 notified thread 1: 2, parameter 0\n",
        "\n  posted 99999 to thread 2\n", "\n  called NUX:KILL()\n"}) {
    EXPECT_NE(words.out.find(line), std::string::npos) << line << "\n" << words.out;
  }
  EXPECT_EQ(words.out.find("{\""), std::string::npos) << "no JSON in the text mode";

  const SuiteRun json = RunSuite({"--events"}, "press ?Button4\n");
  ASSERT_EQ(json.exit_code, 0) << json.err;
  EXPECT_NE(json.out.find("\n  event {\"start\":\"TavRIX:TreeApp\",\"thread\":2,\"stack\":25000,\"parameter\":null,"
                          "\"from\":1}\n"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\n  event {\"notify\":2,\"parameter\":0,\"to\":1,\"from\":2}\n"), std::string::npos);
  EXPECT_EQ(json.out.find("  started "), std::string::npos);
}

TEST(SuiteTextMode, WindowsInFrontOfTheTreeAndProceduresAreDrawn) {
  const SuiteRun run = RunSuite({}, "press ?Button7\nchoose 3\nkey alt+f12\nanswer yes\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The procedure's own window on its thread, then the security definition
  // that stands in front of the tree on the tree's thread.
  const std::string last = run.out.substr(run.out.find("== answer yes"));
  const std::size_t procedure = last.find("window 2 of thread 3 (WUPA$BRWFMT)\n+- wupa:BrwFMT ");
  const std::size_t security = last.find("window 3 of thread 2 (KVB40$KVB045)\n+- TavRIX:TreeApp ");
  ASSERT_NE(procedure, std::string::npos) << last;
  ASSERT_NE(security, std::string::npos) << last;
  EXPECT_NE(last.find("Definicion de Seguridad", security), std::string::npos);
  EXPECT_NE(last.find("| 1   ?Button1", security), std::string::npos) << last;
  // Without a security database its rights are only shown.
  EXPECT_NE(last.find("buttons: (Normal) ?NORMAL", security), std::string::npos) << last;
  EXPECT_NE(last.find("[Cancelar] ?CANCELAR", security), std::string::npos) << last;
  // The question before it was drawn under the tree it stood over.
  const std::string question = run.out.substr(run.out.find("== key alt+f12"));
  EXPECT_NE(question.find("+- TAVRIX VERSION "), std::string::npos) << question;
  EXPECT_NE(question.find("| [Yes] <Cancel>"), std::string::npos) << question;
}

TEST(SuiteTextMode, HelpListsTheCommandsInPlaceOfTheWindows) {
  const SuiteRun run = RunSuite({}, "help\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string help = run.out.substr(run.out.find("== help\n"));
  const std::string listed = help.substr(0, help.find("\ntree window of thread"));
  EXPECT_EQ(listed.find("+-"), std::string::npos) << "no window drawn with the help";
  for (const char* line : {"\n  open ", "\n  find TEXT ", "\n  press NAME ", "\n  show ", "\n  help ", "\n  quit "}) {
    EXPECT_NE(listed.find(line), std::string::npos) << line << "\n" << listed;
  }
}

TEST(SuiteTextMode, NothingTypedReachesTheTerminalRaw) {
  // ESC sequences that clear the screen, set the title or colour; BEL; DEL;
  // the 8-bit CSI, raw and in UTF-8: in the command's echo, in the errors that
  // quote it, and in what is drawn (the user's name is in the events).
  const std::string script =
      "wa\x1b[2Jit\n"
      "press ?B\x1b]0;owned\x07\n"
      "key alt+\x9b"
      "31m\n"
      "find a\xC2\x9B"
      "2J\n"
      "find \x7f\n"
      "exact \x1b[31mon\n"
      "\x1b[31m\n";
  const SuiteRun run = RunSuite({"--user", "ANA\x1b[5m"}, script);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::size_t raw = TerminalControl(run.out);
  EXPECT_EQ(raw, std::string::npos) << run.out.substr(
      raw == std::string::npos ? 0 : raw - std::min<std::size_t>(raw, 80), 160);
  for (const char* shown :
       {"== wa\\u001b[2Jit\n", "unknown command \"wa\\u001b[2Jit\"", "no control named ?B\\u001b]0;owned\\u0007\n",
        "== find a\\u009b2J\n", "U+009B cannot be typed", "called O_VERIFI(\"ANA\\u001b[5m\""}) {
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace console::testing
