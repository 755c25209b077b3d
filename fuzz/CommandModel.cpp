/*
 * Turns one console line into a CommandLine, and a Command back into a line. ReadCommandModel
 * strips the line ending and leading blanks, looks up the first word in kCommands and hands the
 * remaining words to Arguments, which checks their number and form for that kind. The text of find
 * skips the splitting, because its blanks belong to it. RenderCommand goes the other way through
 * the same constant tables, so a new word or key has to fit both directions. Nothing is kept
 * between calls.
 */
#include "fuzz/CommandModel.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "runtime/text/Latin1.h"

namespace fuzz {
namespace {

using treeconsole::CommandKind;
using treeconsole::CommandLine;
using treeconsole::LineKind;

bool Blank(char c) { return c == ' ' || c == '\t'; }

// Changes ASCII letters only and does not depend on the locale, so the bytes of multi-byte UTF-8
// characters pass through unchanged.
std::string Lowered(std::string_view text) {
  std::string out;
  for (const char c : text) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
  return out;
}

// The words are views into `text`, so the caller's line must outlive them. Runs of blanks yield no
// empty words.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = std::string_view::npos;
  // The loop runs one step past the end, where the end counts as a blank and closes the last word:
  // in " 5 7" the "7" is pushed at i = 4.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const bool blank = i == text.size() || Blank(text[i]);
    if (!blank && start == std::string_view::npos) start = i;
    if (blank && start != std::string_view::npos) {
      words.push_back(text.substr(start, i - start));
      start = std::string_view::npos;
    }
  }
  return words;
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // 99 is above both radixes in use, so the caller's single test against the radix refuses
  // non-digits too, just as it refuses 'a' (10) in a decimal number.
  return 99;
}

// A whole number: an optional minus and digits of the radix; "0x" or "0X"
// before at least one digit makes it hexadecimal where that is allowed.
std::optional<std::int32_t> WholeNumber(std::string_view text, bool hex_allowed, std::int64_t low) {
  int radix = 10;
  // A bare "0x" is too short to count as a prefix; it stays decimal and fails on the 'x'.
  if (hex_allowed && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    radix = 16;
    text.remove_prefix(2);
  }
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  // Catches a lone "-", which would otherwise be read as 0.
  if (text.empty()) return std::nullopt;
  // 64 bits leave room for one more digit after INT32_MAX, so the multiplication below cannot
  // overflow.
  std::int64_t value = 0;
  for (const char c : text) {
    const int digit = DigitValue(c);
    if (digit >= radix) return std::nullopt;
    // Anything past the largest LONG is out of range; stop growing there.
    if (value <= INT32_MAX) value = value * radix + digit;
  }
  if (negative) value = -value;
  // The callers pass a `low` of 0 or 1, so a minus survives only as "-0", and only where 0 is
  // allowed. A number that stopped growing is still above INT32_MAX, or below `low` once negated,
  // and is refused here.
  if (value < low || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The commands by their words, as the console's page lists them.
struct CommandName {
  std::string_view word;
  CommandKind kind;
};
// The words must be in lower case, since the typed word is lowered before it is compared.
constexpr CommandName kCommands[] = {
    {"open", CommandKind::Open},     {"use", CommandKind::Use},     {"highlight", CommandKind::Highlight},
    {"choose", CommandKind::Choose}, {"pick", CommandKind::Pick},   {"find", CommandKind::Find},
    {"exact", CommandKind::Exact},   {"press", CommandKind::Press}, {"fold", CommandKind::Fold},
    {"unfold", CommandKind::Unfold}, {"key", CommandKind::Key},     {"answer", CommandKind::Answer},
    {"resize", CommandKind::Resize}, {"post", CommandKind::Post},   {"close", CommandKind::Close},
    {"wait", CommandKind::Wait},     {"show", CommandKind::Show},   {"help", CommandKind::Help},
    {"quit", CommandKind::Quit},     {"right", CommandKind::Right}, {"save", CommandKind::Save},
    {"cancel", CommandKind::Cancel},
};

// The rights `right` sets, by their words.
struct RightName {
  std::string_view word;
  treeconsole::ControlRight right;
};
constexpr RightName kRights[] = {
    {"normal", treeconsole::ControlRight::Normal},
    {"hidden", treeconsole::ControlRight::Hidden},
    {"disabled", treeconsole::ControlRight::Disabled},
};

// The buttons `answer` names.
struct ButtonName {
  std::string_view word;
  runtime::Button button;
};
constexpr ButtonName kButtons[] = {
    {"yes", runtime::Button::Yes},       {"no", runtime::Button::No},       {"cancel", runtime::Button::Cancel},
    {"ok", runtime::Button::Ok},         {"abort", runtime::Button::Abort}, {"retry", runtime::Button::Retry},
    {"ignore", runtime::Button::Ignore}, {"help", runtime::Button::Help},
};

// Key names: "alt+f11", "ctrl+shift+a", "enter". Modifiers come first, each
// at most once, joined by '+'; a key is written with its modifiers in the
// order below and its first name. The codes: a key's number in the low byte,
// the modifiers above it.
struct KeyName {
  std::string_view name;
  int code;
};
// The order here is the order KeyWritten uses, whatever was typed: "shift+ctrl+a" is written
// "ctrl+shift+a".
constexpr KeyName kModifiers[] = {{"ctrl", 0x200}, {"alt", 0x400}, {"shift", 0x100}};
// Where two names share a code, the first is the one written back, so "return" becomes "enter".
// Swapping such a pair changes the text of the key command, which SameCommand compares.
constexpr KeyName kKeys[] = {
    {"mouseleft", 1},    {"mouseright", 2},   {"mousecenter", 3}, {"mouseleft2", 5}, {"mouseright2", 6},
    {"mousecenter2", 7}, {"backspace", 0x08}, {"tab", 0x09},      {"enter", 0x0D},   {"return", 0x0D},
    {"esc", 0x1B},       {"escape", 0x1B},    {"space", 0x20},    {"pgup", 0x21},    {"pageup", 0x21},
    {"pgdn", 0x22},      {"pagedown", 0x22},  {"end", 0x23},      {"home", 0x24},    {"left", 0x25},
    {"up", 0x26},        {"right", 0x27},     {"down", 0x28},     {"insert", 0x2D},  {"ins", 0x2D},
    {"delete", 0x2E},    {"del", 0x2E},
};
constexpr int kF1 = 0x70;      // F1 to F12: 0x70 to 0x7B
constexpr int kMouseKeys = 7;  // the mouse's buttons and double clicks: 1 to 7

// Up to four digits of the radix, lower case.
std::optional<int> ShortNumber(std::string_view digits, int radix) {
  // Four digits keep the value at 65535 or less, so it cannot overflow; the callers then apply
  // their own narrower range. Leading zeros are allowed, as in "f01".
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  int value = 0;
  for (const char c : digits) {
    const int digit = c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= '0' && c <= '9' ? c - '0' : 99;
    if (digit >= radix) return std::nullopt;
    value = value * radix + digit;
  }
  return value;
}

// A key without modifiers, its name in lower case.
std::optional<int> PlainKey(std::string_view name) {
  for (const KeyName& key : kKeys) {
    if (key.name == name) return key.code;
  }
  // A letter's code is that of its capital: "a" gives 0x41. A lone "f" is taken here, before the
  // test for function keys.
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return 'A' + (name[0] - 'a');
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return static_cast<int>(name[0]);
  if (name.size() > 1 && name[0] == 'f') {
    const auto number = ShortNumber(name.substr(1), 10);
    if (number && *number >= 1 && *number <= 12) return kF1 + *number - 1;
    return std::nullopt;
  }
  // Reached by numbered names such as "mouse4", which has no entry in kKeys. "mouse1" is accepted
  // as well and is written back as "mouseleft".
  if (name.starts_with("mouse")) {
    const auto number = ShortNumber(name.substr(5), 10);
    if (number && *number >= 1 && *number <= kMouseKeys) return *number;
    return std::nullopt;
  }
  // A key without a name of its own, by its code.
  if (name.starts_with("0x")) {
    const auto number = ShortNumber(name.substr(2), 16);
    // A code above 0xFF would run into the modifier bits: 0x100 is shift.
    if (number && *number >= 1 && *number <= 0xFF) return *number;
  }
  return std::nullopt;
}

// Everything before a '+' must be a modifier and what follows the last one is the key: "Alt+F11"
// gives 0x400 | 0x7A = 0x47A.
std::optional<int> KeyCode(std::string_view typed) {
  const std::string name = Lowered(typed);
  std::string_view rest = name;
  int modifiers = 0;
  for (std::size_t plus = rest.find('+'); plus != std::string_view::npos; plus = rest.find('+')) {
    const std::string_view part = rest.substr(0, plus);
    int bit = 0;
    for (const KeyName& modifier : kModifiers) {
      if (modifier.name == part) bit = modifier.code;
    }
    // The first test refuses an unknown or empty part, as in "+a", the second a repeated modifier,
    // as in "ctrl+ctrl+a".
    if (bit == 0 || (modifiers & bit) != 0) return std::nullopt;
    modifiers |= bit;
    rest.remove_prefix(plus + 1);
  }
  // After a trailing '+' the rest is empty, which PlainKey refuses.
  const std::optional<int> key = PlainKey(rest);
  if (!key) return std::nullopt;
  return modifiers | *key;
}

// Writes a name that KeyCode reads back as the same code, for the codes KeyCode can give.
std::string KeyWritten(int code) {
  std::string name;
  for (const KeyName& modifier : kModifiers) {
    if ((code & modifier.code) != 0) name += std::string(modifier.name) + "+";
  }
  const int key = code & 0xFF;
  // The named keys come before the ranges below, so code 1 is written "mouseleft" and not
  // "mouse1".
  for (const KeyName& named : kKeys) {
    if (named.code == key) return name + std::string(named.name);
  }
  if (key >= 'A' && key <= 'Z') return name + static_cast<char>('a' + (key - 'A'));
  if (key >= '0' && key <= '9') return name + static_cast<char>(key);
  if (key >= kF1 && key < kF1 + 12) return name + "f" + std::to_string(key - kF1 + 1);
  if (key >= 1 && key <= kMouseKeys) return name + "mouse" + std::to_string(key);
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02x", key);
  return name + hex;
}

// Starts from a fresh line, so values already stored in a half-read command do not leak into the
// result.
CommandLine Bad() {
  CommandLine line;
  line.kind = LineKind::Malformed;
  return line;
}

// `args` holds the words after the command word. Values the line does not give keep the defaults
// of Command.
CommandLine Arguments(CommandKind kind, const std::vector<std::string_view>& args) {
  CommandLine line;
  line.kind = LineKind::Command;
  treeconsole::Command& command = line.command;
  command.kind = kind;
  // Stores the number only if there is one, and reports that, so that several arguments can be
  // chained with &&.
  const auto one = [&](std::optional<std::int32_t> value, std::int32_t& into) {
    if (!value) return false;
    into = *value;
    return true;
  };
  switch (kind) {
    case CommandKind::Open:
    case CommandKind::Close:
    case CommandKind::Wait:
    case CommandKind::Show:
    case CommandKind::Help:
    case CommandKind::Save:
    case CommandKind::Cancel:
    case CommandKind::Quit: return args.empty() ? line : Bad();
    case CommandKind::Right: {
      if (args.size() < 2 || args.size() > 3) return Bad();
      bool known = false;
      for (const RightName& r : kRights) {
        if (r.word == Lowered(args[1])) {
          command.right = r.right;
          known = true;
        }
      }
      if (!known) return Bad();
      // A control name that Latin-1 cannot hold matches no control; a group must be Latin-1.
      command.text = runtime::Utf8ToLatin1(args[0]).text;
      if (args.size() == 3) {
        const runtime::Latin1Result group = runtime::Utf8ToLatin1(args[2]);
        if (group.replaced > 0) return Bad();
        command.group = group.text;
      }
      return line;
    }
    case CommandKind::Use:
    case CommandKind::Highlight:
    case CommandKind::Choose:
    case CommandKind::Pick:
    case CommandKind::Fold:
    case CommandKind::Unfold:
      return args.size() == 1 && one(WholeNumber(args[0], false, 1), command.number) ? line : Bad();
    case CommandKind::Resize:
      return args.size() == 2 && one(WholeNumber(args[0], false, 0), command.number) &&
                     one(WholeNumber(args[1], false, 0), command.second)
                 ? line
                 : Bad();
    case CommandKind::Post:
      // Only the first number may be hexadecimal: "post 0x201 3" gives 513 and 3.
      if (args.empty() || args.size() > 2 || !one(WholeNumber(args[0], true, 0), command.number)) return Bad();
      // The second number starts at 1 because RenderCommand takes 0 to mean that none was given.
      if (args.size() == 2 && !one(WholeNumber(args[1], false, 1), command.second)) return Bad();
      return line;
    case CommandKind::Exact: {
      if (args.size() != 1) return Bad();
      const std::string value = Lowered(args[0]);
      if (value != "on" && value != "off") return Bad();
      command.tick = value == "on" ? treeconsole::Tick::On : treeconsole::Tick::Off;
      return line;
    }
    case CommandKind::Press:
      if (args.size() != 1) return Bad();
      command.text = runtime::Utf8ToLatin1(args[0]).text;
      return line;
    case CommandKind::Key: {
      if (args.size() != 1) return Bad();
      const auto code = KeyCode(args[0]);
      if (!code) return Bad();
      command.key = *code;
      // The text is the key's normal spelling, not what was typed, and it is what RenderCommand
      // writes.
      command.text = KeyWritten(*code);
      return line;
    }
    case CommandKind::Answer:
      if (args.size() != 1) return Bad();
      for (const ButtonName& b : kButtons) {
        if (b.word == Lowered(args[0])) {
          command.button = b.button;
          return line;
        }
      }
      return Bad();
    // ReadCommandModel builds find itself, as splitting into words would lose the blanks in its
    // text.
    case CommandKind::Find: break;
  }
  return Bad();
}

}  // namespace

CommandLine ReadCommandModel(std::string_view line) {
  // At most one '\n' and then one '\r' come off. In "find a\r\r\n" a '\r' stays in the text and
  // makes the line malformed.
  if (line.ends_with('\n')) line.remove_suffix(1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  while (!line.empty() && Blank(line.front())) line.remove_prefix(1);
  // '#' starts a comment only as the first character after the blanks; "use 1 # x" has too many
  // arguments and is malformed.
  if (line.empty() || line.front() == '#') return CommandLine{};

  std::size_t word_end = 0;
  while (word_end < line.size() && !Blank(line[word_end])) ++word_end;
  const std::string word = Lowered(line.substr(0, word_end));
  std::string_view rest = line.substr(word_end);
  for (const auto& [command_word, kind] : kCommands) {
    if (command_word != word) continue;
    if (kind != CommandKind::Find) return Arguments(kind, Words(rest));
    // The word alone misses its text; one blank after it types nothing.
    if (rest.empty()) return Bad();
    // The word ended at a blank, so there is one to remove. Further blanks are searched for: "find
    // a" looks for " a", and "find " gives an empty text.
    rest.remove_prefix(1);
    CommandLine find;
    find.kind = LineKind::Command;
    find.command.kind = CommandKind::Find;
    const runtime::Latin1Result typed = runtime::Utf8ToLatin1(rest);
    find.command.text = typed.text;
    if (typed.replaced > 0) find.warning = "replaced";
    // The control characters are looked for after the conversion: in UTF-8, "À" is C3 80, and its
    // second byte would be mistaken for one. A tab within the text is refused as well.
    for (const char c : find.command.text) {
      // Where char is signed, bytes from 0x80 up would be negative and fall below 0x20 without
      // this cast.
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || (byte >= 0x7F && byte <= 0x9F)) return Bad();
    }
    return find;
  }
  return Bad();
}

std::string_view CommandWord(CommandKind kind) {
  for (const CommandName& command : kCommands) {
    if (command.kind == kind) return command.word;
  }
  // A kind missing from the table gives an empty word.
  return {};
}

std::string RenderCommand(const treeconsole::Command& command) {
  std::string line(CommandWord(command.kind));
  switch (command.kind) {
    case CommandKind::Use:
    case CommandKind::Highlight:
    case CommandKind::Choose:
    case CommandKind::Pick:
    case CommandKind::Fold:
    case CommandKind::Unfold: line += " " + std::to_string(command.number); break;
    case CommandKind::Resize:
      line += " " + std::to_string(command.number) + " " + std::to_string(command.second);
      break;
    case CommandKind::Post:
      line += " " + std::to_string(command.number);
      if (command.second != 0) line += " " + std::to_string(command.second);
      break;
    case CommandKind::Exact: line += command.tick == treeconsole::Tick::On ? " on" : " off"; break;
    case CommandKind::Find:
    case CommandKind::Press:
    // The blank is written even before an empty text, since "find" without it is malformed.
    case CommandKind::Key: line += " " + runtime::Latin1ToUtf8(command.text); break;
    case CommandKind::Answer:
      for (const ButtonName& b : kButtons) {
        if (b.button == command.button) line += " " + std::string(b.word);
      }
      break;
    case CommandKind::Right:
      line += " " + runtime::Latin1ToUtf8(command.text);
      for (const RightName& r : kRights) {
        if (r.right == command.right) line += " " + std::string(r.word);
      }
      // Words yields no empty word, so an empty group means that the line named none.
      if (!command.group.empty()) line += " " + runtime::Latin1ToUtf8(command.group);
      break;
    // The remaining kinds take no arguments; their word is the whole line.
    default: break;
  }
  // The line ending that the reader takes off, whatever the text ends with.
  return line + "\r\n";
}

// Also compares the values a kind does not use, so a reader that sets a stray one is noticed.
bool SameCommand(const treeconsole::Command& a, const treeconsole::Command& b) {
  return a.kind == b.kind && a.number == b.number && a.second == b.second && a.text == b.text && a.tick == b.tick &&
         a.key == b.key && a.button == b.button && a.group == b.group && a.right == b.right;
}

}  // namespace fuzz
