#include "fuzz/CommandModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/text/Latin1.h"
#include "runtime/window/Keys.h"

namespace fuzz {
namespace {

using console::CommandKind;
using console::CommandLine;
using console::LineKind;

bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string Lowered(std::string_view text) {
  std::string out;
  for (const char c : text) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
  return out;
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = std::string_view::npos;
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
  return 99;
}

// A whole number: an optional minus and digits of the radix; "0x" or "0X"
// before at least one digit makes it hexadecimal where that is allowed.
std::optional<std::int32_t> WholeNumber(std::string_view text, bool hex_allowed, std::int64_t low) {
  int radix = 10;
  if (hex_allowed && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    radix = 16;
    text.remove_prefix(2);
  }
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    const int digit = DigitValue(c);
    if (digit >= radix) return std::nullopt;
    // Anything past the largest LONG is out of range; stop growing there.
    if (value <= INT32_MAX) value = value * radix + digit;
  }
  if (negative) value = -value;
  if (value < low || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

struct ButtonWord {
  std::string_view word;
  runtime::Button button;
};
constexpr ButtonWord kButtons[] = {
    {"ok", runtime::Button::Ok},         {"yes", runtime::Button::Yes},
    {"no", runtime::Button::No},         {"abort", runtime::Button::Abort},
    {"retry", runtime::Button::Retry},   {"ignore", runtime::Button::Ignore},
    {"cancel", runtime::Button::Cancel}, {"help", runtime::Button::Help},
};

constexpr CommandKind kKinds[] = {
    CommandKind::Open,   CommandKind::Use,  CommandKind::Highlight, CommandKind::Choose,
    CommandKind::Pick,   CommandKind::Find, CommandKind::Exact,     CommandKind::Press,
    CommandKind::Fold,   CommandKind::Unfold, CommandKind::Key,     CommandKind::Answer,
    CommandKind::Resize, CommandKind::Post, CommandKind::Close,     CommandKind::Wait,
    CommandKind::Quit,
};

CommandLine Bad() {
  CommandLine line;
  line.kind = LineKind::Malformed;
  return line;
}

CommandLine Arguments(CommandKind kind, const std::vector<std::string_view>& args) {
  CommandLine line;
  line.kind = LineKind::Command;
  console::Command& command = line.command;
  command.kind = kind;
  const auto one = [&](std::optional<std::int32_t> value, std::int32_t& into) {
    if (!value) return false;
    into = *value;
    return true;
  };
  switch (kind) {
    case CommandKind::Open:
    case CommandKind::Close:
    case CommandKind::Wait:
    case CommandKind::Quit:
      return args.empty() ? line : Bad();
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
      if (args.empty() || args.size() > 2 || !one(WholeNumber(args[0], true, 0), command.number)) return Bad();
      if (args.size() == 2 && !one(WholeNumber(args[1], false, 1), command.second)) return Bad();
      return line;
    case CommandKind::Exact: {
      if (args.size() != 1) return Bad();
      const std::string value = Lowered(args[0]);
      if (value != "on" && value != "off") return Bad();
      command.tick = value == "on" ? console::Tick::On : console::Tick::Off;
      return line;
    }
    case CommandKind::Press:
      if (args.size() != 1) return Bad();
      command.text = runtime::Utf8ToLatin1(args[0]).text;
      return line;
    case CommandKind::Key: {
      if (args.size() != 1) return Bad();
      const auto code = runtime::key::FromName(args[0]);
      if (!code) return Bad();
      command.key = *code;
      command.text = runtime::key::Name(*code);
      return line;
    }
    case CommandKind::Answer:
      if (args.size() != 1) return Bad();
      for (const ButtonWord& b : kButtons) {
        if (b.word == Lowered(args[0])) {
          command.button = b.button;
          return line;
        }
      }
      return Bad();
    case CommandKind::Find:
      break;
  }
  return Bad();
}

}  // namespace

CommandLine ReadCommandModel(std::string_view line) {
  if (line.ends_with('\n')) line.remove_suffix(1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  while (!line.empty() && Blank(line.front())) line.remove_prefix(1);
  if (line.empty() || line.front() == '#') return CommandLine{};

  std::size_t word_end = 0;
  while (word_end < line.size() && !Blank(line[word_end])) ++word_end;
  const std::string word = Lowered(line.substr(0, word_end));
  std::string_view rest = line.substr(word_end);
  for (const CommandKind kind : kKinds) {
    if (console::Word(kind) != word) continue;
    if (kind != CommandKind::Find) return Arguments(kind, Words(rest));
    if (!rest.empty()) rest.remove_prefix(1);
    CommandLine find;
    find.kind = LineKind::Command;
    find.command.kind = CommandKind::Find;
    const runtime::Latin1Result typed = runtime::Utf8ToLatin1(rest);
    find.command.text = typed.text;
    if (typed.replaced > 0) find.warning = "replaced";
    for (const char c : find.command.text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || (byte >= 0x7F && byte <= 0x9F)) return Bad();
    }
    return find;
  }
  return Bad();
}

std::string RenderCommand(const console::Command& command) {
  std::string line(console::Word(command.kind));
  switch (command.kind) {
    case CommandKind::Use:
    case CommandKind::Highlight:
    case CommandKind::Choose:
    case CommandKind::Pick:
    case CommandKind::Fold:
    case CommandKind::Unfold:
      line += " " + std::to_string(command.number);
      break;
    case CommandKind::Resize:
      line += " " + std::to_string(command.number) + " " + std::to_string(command.second);
      break;
    case CommandKind::Post:
      line += " " + std::to_string(command.number);
      if (command.second != 0) line += " " + std::to_string(command.second);
      break;
    case CommandKind::Exact:
      line += command.tick == console::Tick::On ? " on" : " off";
      break;
    case CommandKind::Find:
    case CommandKind::Press:
    case CommandKind::Key:
      line += " " + runtime::Latin1ToUtf8(command.text);
      break;
    case CommandKind::Answer:
      line += " " + std::string(runtime::Name(command.button));
      break;
    default:
      break;
  }
  // The line ending that the reader takes off, whatever the text ends with.
  return line + "\r\n";
}

bool SameCommand(const console::Command& a, const console::Command& b) {
  return a.kind == b.kind && a.number == b.number && a.second == b.second && a.text == b.text &&
         a.tick == b.tick && a.key == b.key && a.button == b.button;
}

}  // namespace fuzz
