/*
 * Turns one line of console input into a CommandLine: a command with its arguments checked, or a
 * malformed line with the error to show. ReadCommand trims the line, looks up its first word and
 * passes the rest to ReadFind, which keeps the text as typed, or to ReadArguments, which gets it
 * split at blanks. Numbers go through Number, which writes the error text itself. Nothing is run
 * here, and whether a row, thread or control exists is not checked.
 */
#include "apps/treeconsole/CommandReader.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#include "display/console/Utf8.h"
#include "runtime/text/Latin1.h"
#include "runtime/text/Text.h"
#include "runtime/window/Keys.h"

namespace treeconsole {
namespace {

// Names of the commands' arguments are ASCII; the line is still UTF-8 here.
std::string Lower(std::string_view text) { return runtime::Lower(text, runtime::Letters::Ascii); }

// The parts are views into the given text and must not outlive it. Runs of blanks make no empty
// parts: "  3   7 " gives "3" and "7".
std::vector<std::string_view> SplitBlanks(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && runtime::IsBlank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !runtime::IsBlank(text[i])) ++i;
    // Blanks at the end leave start at the end of the text, with no part to add.
    if (i > start) parts.push_back(text.substr(start, i - start));
  }
  return parts;
}

// The text shown in an error: well-formed, and short.
std::string Shown(std::string_view text) {
  // Counted in bytes, not characters; the dots follow only when the text is longer than this.
  constexpr std::size_t kShown = 60;
  std::string shown = console::ValidUtf8(console::Utf8Prefix(text, kShown));
  if (text.size() > kShown) shown += "...";
  return shown;
}

// Only the event of `post` may be written in hexadecimal.
enum class Base { Decimal, DecimalOrHex };

// A whole number in [low, high]; otherwise `error` says what is wrong.
std::optional<std::int32_t> Number(std::string_view text, std::string_view what, Base base, std::int64_t low,
                                   std::int64_t high, std::string& error) {
  int radix = 10;
  std::string_view digits = text;
  // More than two characters are required, so a bare "0x" is read as decimal, stops at the x and
  // is refused. "0x1F" loses its prefix and gives 31.
  if (base == Base::DecimalOrHex && digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    radix = 16;
    digits.remove_prefix(2);
  }
  std::int64_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, status] = std::from_chars(digits.data(), end, value, radix);
  // The number must fill the whole text: "12x" stops at the x and is no number. A minus sign is
  // read, so "-5" fails later, on its range.
  const bool numeric = !digits.empty() && digits[0] != '+' && stop == end;
  // The digits are well formed but do not fit in 64 bits. from_chars leaves value untouched then,
  // so the message quotes the text instead.
  if (status == std::errc::result_out_of_range && numeric) {
    error = std::string(what) + " " + Shown(text) + " is out of range (" + std::to_string(low) + " to " +
            std::to_string(high) + ")";
    return std::nullopt;
  }
  if (status != std::errc() || !numeric) {
    error = std::string(what) + " must be a " +
            (base == Base::DecimalOrHex ? "decimal or 0x hexadecimal " : "decimal ") + "number, not \"" + Shown(text) +
            "\"";
    return std::nullopt;
  }
  // Here the value is known and can be printed: row 0 gives "row 0 is out of range (1 to
  // 2147483647)".
  if (value < low || value > high) {
    error = std::string(what) + " " + std::to_string(value) + " is out of range (" + std::to_string(low) + " to " +
            std::to_string(high) + ")";
    return std::nullopt;
  }
  // Loses nothing as long as callers keep low and high within 32 bits, as those below do.
  return static_cast<std::int32_t>(value);
}

// The largest number that the fields number and second of Command can hold.
constexpr std::int64_t kMaxLong = std::numeric_limits<std::int32_t>::max();

struct ButtonName {
  std::string_view name;
  runtime::Button button;
};
// Names are in lower case, as the typed name is lowered before it is compared. Button::None has no
// name, so it cannot be given as an answer.
constexpr std::array<ButtonName, 8> kButtons{{
    {"ok", runtime::Button::Ok},
    {"yes", runtime::Button::Yes},
    {"no", runtime::Button::No},
    {"abort", runtime::Button::Abort},
    {"retry", runtime::Button::Retry},
    {"ignore", runtime::Button::Ignore},
    {"cancel", runtime::Button::Cancel},
    {"help", runtime::Button::Help},
}};

// A character a person cannot type into an entry: the C0 and C1 controls.
bool IsControl(unsigned char c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The command inside keeps its defaults, so the kind has to be looked at before the command is
// used.
CommandLine Malformed(std::string error) {
  CommandLine line;
  line.kind = LineKind::Malformed;
  line.error = std::move(error);
  return line;
}

// The arguments that every command but `find` takes.
CommandLine ReadArguments(CommandKind kind, std::string_view word, const std::vector<std::string_view>& args) {
  // Builds texts such as "use takes one thread number, got 2 arguments".
  const auto count_error = [&](std::string_view expected) {
    return Malformed(std::string(word) + " takes " + std::string(expected) + ", got " + std::to_string(args.size()) +
                     (args.size() == 1 ? " argument" : " arguments"));
  };
  CommandLine line;
  line.kind = LineKind::Command;
  Command& command = line.command;
  command.kind = kind;
  std::string error;
  // Each case checks the number of arguments before it touches one, since args may be empty.
  switch (kind) {
    case CommandKind::Open:
    case CommandKind::Close:
    case CommandKind::Wait:
    case CommandKind::Show:
    case CommandKind::Help:
    case CommandKind::Quit:
    case CommandKind::Save:
    case CommandKind::Cancel:
      if (!args.empty()) return count_error("no arguments");
      return line;
    case CommandKind::Right: {
      // Arguments are split at blanks, so a group name with a blank in it counts as two and is
      // refused here.
      if (args.size() < 2 || args.size() > 3)
        return count_error("a control name, normal|hidden|disabled and an optional group");
      const std::string right = Lower(args[1]);
      if (right == "normal") {
        command.right = ControlRight::Normal;
      } else if (right == "hidden") {
        command.right = ControlRight::Hidden;
      } else if (right == "disabled") {
        command.right = ControlRight::Disabled;
      } else {
        return Malformed("right takes normal, hidden or disabled, not \"" + Shown(args[1]) + "\"");
      }
      // Names are Latin-1 inside; one that does not convert names nothing.
      command.text = runtime::Utf8ToLatin1(args[0]).text;
      if (args.size() == 3) {
        const runtime::Latin1Result group = runtime::Utf8ToLatin1(args[2]);
        // Refused instead of passed on with '?' in it, since the altered text could name another
        // group.
        if (group.replaced > 0) return Malformed("right: the group \"" + Shown(args[2]) + "\" is not ISO 8859-1");
        command.group = group.text;
      }
      return line;
    }
    case CommandKind::Use: {
      if (args.size() != 1) return count_error("one thread number");
      // Starts at 1 because 0 is no thread a person can name; in `post` a 0 stands for the tree's
      // own thread.
      const auto thread = Number(args[0], "thread", Base::Decimal, 1, kMaxLong, error);
      if (!thread) return Malformed(error);
      command.number = *thread;
      return line;
    }
    case CommandKind::Highlight:
    case CommandKind::Choose:
    case CommandKind::Pick:
    case CommandKind::Fold:
    case CommandKind::Unfold: {
      if (args.size() != 1) return count_error("one row number");
      // Rows count from 1. The upper limit is only that of the type, not the number of rows in the
      // tree.
      const auto row = Number(args[0], "row", Base::Decimal, 1, kMaxLong, error);
      if (!row) return Malformed(error);
      command.number = *row;
      return line;
    }
    case CommandKind::Exact: {
      if (args.size() != 1) return count_error("on or off");
      const std::string value = Lower(args[0]);
      if (value != "on" && value != "off") {
        return Malformed("exact takes on or off, not \"" + Shown(args[0]) + "\"");
      }
      command.tick = value == "on" ? Tick::On : Tick::Off;
      return line;
    }
    case CommandKind::Press:
      if (args.size() != 1) return count_error("one control name");
      // Control names are Latin-1 inside; a name that does not convert
      // cleanly names no control, and the console says so.
      command.text = runtime::Utf8ToLatin1(args[0]).text;
      return line;
    case CommandKind::Key: {
      if (args.size() != 1) return count_error("one key name");
      const auto code = runtime::key::FromName(args[0]);
      if (!code) return Malformed("no key is named \"" + Shown(args[0]) + "\"");
      command.key = *code;
      // The name is taken from the code, so the text does not depend on how the key was typed.
      command.text = runtime::key::Name(*code);
      return line;
    }
    case CommandKind::Answer: {
      if (args.size() != 1) return count_error("one button name");
      const std::string name = Lower(args[0]);
      for (const ButtonName& button : kButtons) {
        if (button.name == name) {
          command.button = button.button;
          return line;
        }
      }
      return Malformed("no button is named \"" + Shown(args[0]) +
                       "\" (yes, no, cancel, ok, abort, retry, ignore, help)");
    }
    case CommandKind::Resize: {
      if (args.size() != 2) return count_error("a width and a height");
      // A size of 0 is accepted here; only negative and too large ones are refused.
      const auto width = Number(args[0], "width", Base::Decimal, 0, kMaxLong, error);
      if (!width) return Malformed(error);
      const auto height = Number(args[1], "height", Base::Decimal, 0, kMaxLong, error);
      if (!height) return Malformed(error);
      command.number = *width;
      command.second = *height;
      return line;
    }
    case CommandKind::Post: {
      if (args.empty() || args.size() > 2) return count_error("an event and an optional thread");
      const auto event = Number(args[0], "event", Base::DecimalOrHex, 0, kMaxLong, error);
      if (!event) return Malformed(error);
      command.number = *event;
      // Without a second argument, second keeps its 0, which means the tree's own thread.
      if (args.size() == 2) {
        const auto thread = Number(args[1], "thread", Base::Decimal, 1, kMaxLong, error);
        if (!thread) return Malformed(error);
        command.second = *thread;
      }
      return line;
    }
    // ReadCommand sends `find` to ReadFind, so it does not come here. The case is listed so that
    // the switch names every kind.
    case CommandKind::Find: break;
  }
  return Malformed("internal: unhandled command");
}

// Takes the line from the end of the word on, its blanks untouched: "find  ab" searches for " ab",
// and "find " for an empty text.
CommandLine ReadFind(std::string_view rest) {
  // The word alone is a missing argument; a blank after it and nothing more
  // types nothing, which a person may mean.
  if (rest.empty()) return Malformed("find takes a text, got nothing: find TEXT");
  // The one blank after the word separates; every other blank is typed.
  rest.remove_prefix(1);
  runtime::Latin1Result latin1 = runtime::Utf8ToLatin1(rest);
  // Checked after the conversion, when each character is one byte, so a C1 control that took two
  // bytes in UTF-8 is seen as well.
  for (const char c : latin1.text) {
    if (IsControl(static_cast<unsigned char>(c))) {
      // Room for "U+", four digits and the closing zero, 7 bytes in all; a tab gives "U+0009".
      char code[8];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned char>(c));
      return Malformed(std::string("find: the control character ") + code + " cannot be typed into an entry");
    }
  }
  CommandLine line;
  line.kind = LineKind::Command;
  line.command.kind = CommandKind::Find;
  line.command.text = std::move(latin1.text);
  // Still a command: the text is searched with '?' in place of what was lost, and the warning
  // tells the person so.
  if (latin1.replaced > 0) {
    line.warning = "find: " + std::to_string(latin1.replaced) + (latin1.replaced == 1 ? " character" : " characters") +
                   " that Latin-1 cannot hold or that were not well-formed UTF-8 typed as '?'";
  }
  return line;
}

}  // namespace

CommandLine ReadCommand(std::string_view line) {
  // The line feed goes first, so that the carriage return of a "\r\n" ending is last when its turn
  // comes. Left in place, it would be refused by `find` as a control character.
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::size_t start = 0;
  while (start < line.size() && runtime::IsBlank(line[start])) ++start;
  line.remove_prefix(start);
  // A '#' makes a comment only as the first character after the blanks; in "find #3" it is part of
  // the text.
  if (line.empty() || line.front() == '#') return CommandLine{};

  std::size_t word_end = 0;
  while (word_end < line.size() && !runtime::IsBlank(line[word_end])) ++word_end;
  const std::string_view word = line.substr(0, word_end);
  const std::string_view rest = line.substr(word_end);
  const auto kind = KindOf(word);
  if (!kind) return Malformed("unknown command \"" + Shown(word) + "\"");
  // Handed over before any splitting, which would lose the blanks inside the text.
  if (*kind == CommandKind::Find) return ReadFind(rest);

  // The word comes from the table, so errors spell it in lower case even when "USE" was typed.
  return ReadArguments(*kind, Word(*kind), SplitBlanks(rest));
}

}  // namespace treeconsole
