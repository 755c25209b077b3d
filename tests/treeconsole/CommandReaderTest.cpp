/*
 * Checks ReadCommand, which turns one console line into a command, nothing or an error, and the
 * command table it shares with the help. Most tests walk a table of lines: the result's kind says
 * which other parts count, the command with a possible warning for an accepted line, the error
 * text for a malformed one. Each line is read by itself, so cases can be added in any order. The
 * last test goes through the table entry by entry and holds the reader, the help and the word
 * lookups against each other.
 */
#include "apps/treeconsole/CommandReader.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "runtime/window/Keys.h"

namespace treeconsole {
namespace {

// One line the reader must take and the command it must give. Fields a case leaves out keep their
// defaults, and these are compared too: "open" must yield 0, 0 and an empty text.
struct Accepted {
  std::string line;
  CommandKind kind;
  std::int32_t number = 0;
  // Zero when the line has no second argument: "post 99999" gives 0. An explicit "post 1 0" is
  // refused in a later test, so the two cannot be confused.
  std::int32_t second = 0;
  std::string text = "";
};

TEST(CommandReader, ReadsEveryCommandWithItsArguments) {
  const Accepted cases[] = {
      {"open", CommandKind::Open},
      {"use 7", CommandKind::Use, 7},
      {"highlight 3", CommandKind::Highlight, 3},
      {"choose 12", CommandKind::Choose, 12},
      {"pick 2", CommandKind::Pick, 2},
      {"fold 1", CommandKind::Fold, 1},
      {"unfold 1", CommandKind::Unfold, 1},
      {"press ?Button7", CommandKind::Press, 0, 0, "?Button7"},
      {"resize 100 200", CommandKind::Resize, 100, 200},
      {"resize 0 0", CommandKind::Resize, 0, 0},
      {"post 99999", CommandKind::Post, 99999, 0},
      {"post 0x400", CommandKind::Post, 0x400, 0},
      {"post 0X7fffffff 3", CommandKind::Post, 0x7FFFFFFF, 3},
      {"close", CommandKind::Close},
      {"wait", CommandKind::Wait},
      {"show", CommandKind::Show},
      {"help", CommandKind::Help},
      {"quit", CommandKind::Quit},
      // Words in any letter case, blanks and tabs around, a CR-LF ending.
      {"  HIGHLIGHT\t4  ", CommandKind::Highlight, 4},
      {"Quit\r", CommandKind::Quit},
      {"highlight 2147483647", CommandKind::Highlight, 2147483647},
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.line);
    const CommandLine read = ReadCommand(c.line);
    // A failed ASSERT leaves the whole test, so the cases after it are not tried; the trace names
    // the line that stopped it.
    ASSERT_EQ(read.kind, LineKind::Command) << read.error;
    EXPECT_EQ(read.command.kind, c.kind);
    EXPECT_EQ(read.command.number, c.number);
    EXPECT_EQ(read.command.second, c.second);
    EXPECT_EQ(read.command.text, c.text);
    EXPECT_EQ(read.warning, "");
  }
}

TEST(CommandReader, ExactKeyAndAnswerTakeTheirNames) {
  EXPECT_EQ(ReadCommand("exact on").command.tick, Tick::On);
  EXPECT_EQ(ReadCommand("exact OFF").command.tick, Tick::Off);
  const CommandLine key = ReadCommand("key Alt+F11");
  ASSERT_EQ(key.kind, LineKind::Command);
  EXPECT_EQ(key.command.key, runtime::key::kAlt | runtime::key::kF11);
  // Compared with the number itself, not with the key constants, so a change to the constants'
  // values shows here.
  EXPECT_EQ(ReadCommand("key alt+f12").command.key, 0x47B);
  EXPECT_EQ(ReadCommand("answer yes").command.button, runtime::Button::Yes);
  EXPECT_EQ(ReadCommand("answer No").command.button, runtime::Button::No);
  EXPECT_EQ(ReadCommand("answer cancel").command.button, runtime::Button::Cancel);
}

// Only one separator after the word is dropped; everything behind it is text. "find   " has three
// blanks, so two are typed, while "find " types an empty text.
TEST(CommandReader, FindTypesTheRestOfTheLineWithItsBlanks) {
  const struct {
    std::string line;
    std::string typed;
  } cases[] = {
      {"find Formatos", "Formatos"},
      {"find  two leading", " two leading"},
      {"find trailing  ", "trailing  "},
      {"find ", ""},
      {"find   ", "  "},  // blanks are a text like any other
      {"find\tx", "x"},   // a tab after the word separates as a space does
      {"  find x", "x"},
      {"find Compa\xC3\xB1ias", "Compa\xF1ias"},  // UTF-8 in, ISO 8859-1 out
      {"find x\r", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const CommandLine read = ReadCommand(c.line);
    ASSERT_EQ(read.kind, LineKind::Command) << read.error;
    EXPECT_EQ(read.command.kind, CommandKind::Find);
    EXPECT_EQ(read.command.text, c.typed);
    EXPECT_EQ(read.warning, "");
  }
}

TEST(CommandReader, FindReportsWhatLatin1CannotHold) {
  // The euro sign is outside ISO 8859-1, "\xFF" is no UTF-8 at all: both are
  // typed as '?', and the warning says so.
  const CommandLine read = ReadCommand("find 5\xE2\x82\xAC and \xFF");
  ASSERT_EQ(read.kind, LineKind::Command);
  // One '?' for each character, not for each byte: the three bytes of the euro sign become one,
  // the single bad byte another, which makes the 2 in the warning.
  EXPECT_EQ(read.command.text, "5? and ?");
  EXPECT_NE(read.warning.find("2 characters"), std::string::npos) << read.warning;

  // The length is given because a plain literal would end at the zero byte: six characters of
  // "find a", the zero and "b" make 8.
  const CommandLine nul = ReadCommand(std::string("find a\0b", 8));
  EXPECT_EQ(nul.kind, LineKind::Malformed);
  EXPECT_NE(nul.error.find("U+0000"), std::string::npos) << nul.error;
  // Nor can a tab be typed: it moves the focus.
  EXPECT_EQ(ReadCommand("find a\tb").kind, LineKind::Malformed);
}

TEST(CommandReader, BlankLinesAndCommentsHoldNothing) {
  for (const std::string line : {"", "   ", "\t", "# a comment", "   # indented comment", "#", "\r"}) {
    EXPECT_EQ(ReadCommand(line).kind, LineKind::Nothing) << line;
  }
}

// Each case expects only a piece of the message, so the wording around it may change. The limits
// are tried one step outside: row 0, and 2147483648, one above the largest 32-bit row number.
TEST(CommandReader, RefusesMalformedLinesSayingWhy) {
  const struct {
    std::string line;
    std::string says;
  } cases[] = {
      {"dance", "unknown command \"dance\""},
      {"findx", "unknown command"},
      {"highlight", "one row number"},
      {"highlight 1 2", "got 2 arguments"},
      {"highlight x", "must be a decimal number"},
      {"highlight 0", "out of range"},
      {"highlight -3", "out of range"},
      {"highlight +3", "must be a decimal number"},
      {"highlight 0x10", "must be a decimal number"},
      {"highlight 2147483648", "out of range"},
      {"choose 99999999999999999999999", "out of range"},
      {"use 0", "out of range"},
      {"resize 10", "a width and a height"},
      {"resize -1 10", "out of range"},
      {"post", "an event"},
      {"post 0x", "decimal or 0x hexadecimal"},
      {"post 0xZZ", "decimal or 0x hexadecimal"},
      {"post 1 2 3", "got 3 arguments"},
      {"post 1 0", "out of range"},
      {"exact maybe", "on or off"},
      {"key alt+nothing", "no key is named"},
      {"answer perhaps", "no button is named"},
      {"open now", "no arguments"},
      {"quit please", "no arguments"},
      {"help me", "no arguments"},
      {"show 2", "no arguments"},
      {"find", "find takes a text"},  // as every other missing argument
      {"FIND\r", "find takes a text"},
      {std::string("op\0en", 5), "unknown command"},
      {"\xC3\x28", "unknown command"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const CommandLine read = ReadCommand(c.line);
    // EXPECT, not ASSERT: the error text is still compared when the kind is wrong, and the
    // remaining lines are still tried.
    EXPECT_EQ(read.kind, LineKind::Malformed);
    EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
  }
}

TEST(CommandReader, ErrorsQuoteAtMostAShortWellFormedPart) {
  const std::string huge(100000, 'z');
  const CommandLine read = ReadCommand(huge);
  ASSERT_EQ(read.kind, LineKind::Malformed);
  // The line has 100000 characters, so an error quoting it whole would fail by far.
  EXPECT_LT(read.error.size(), 200u);
  const CommandLine bad = ReadCommand("highlight \xFF\xFE");
  EXPECT_EQ(bad.error.find('\xFF'), std::string::npos) << "ill-formed bytes must not reach the output";
}

// The reader's words and help's lines come from one table: every command
// help lists is a word the reader takes, under the usage help shows.
TEST(CommandTable, HelpShowsEveryCommandTheReaderTakesByItsUsage) {
  const std::vector<std::string> help = HelpLines();
  // Must hold before the loop, which uses one index for both lists.
  ASSERT_EQ(help.size(), Commands().size());
  std::set<CommandKind> kinds;
  for (std::size_t i = 0; i < help.size(); ++i) {
    const CommandEntry& entry = Commands()[i];
    SCOPED_TRACE(entry.word);
    // The insert reports false for a kind already seen, so two words for one command fail here.
    EXPECT_TRUE(kinds.insert(entry.kind).second) << "one entry for each command";
    EXPECT_EQ(KindOf(entry.word), entry.kind);
    EXPECT_EQ(Word(entry.kind), entry.word);
    // Finding the text at position 0 makes this a prefix test. The two blanks mark where the usage
    // ends, so a help line whose usage merely begins the same way does not pass.
    EXPECT_EQ(help[i].rfind(std::string(entry.usage) + "  ", 0), 0u) << help[i];
    EXPECT_EQ(std::string(entry.usage).rfind(entry.word, 0), 0u) << entry.usage;
    // The bare word may still be malformed for want of arguments, as "find" is; it only must not
    // be unknown.
    const CommandLine read = ReadCommand(entry.word);
    EXPECT_EQ(read.error.find("unknown command"), std::string::npos) << read.error;
  }
}

}  // namespace
}  // namespace treeconsole
