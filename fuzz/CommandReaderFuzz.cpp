// The console's input path: standard input cut into lines by the line reader,
// each line read into a command. Whatever the bytes (ill-formed UTF-8, NUL
// bytes, a line far beyond the limit, unknown words, numbers out of range),
// the reader gives what its model (CommandModel.h) says, its messages are
// well-formed UTF-8 that can be printed and put into JSON, and every command
// it accepts reads back the same from its own rendering.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "apps/treeconsole/CommandReader.h"
#include "display/console/LineReader.h"
#include "display/console/Utf8.h"
#include "fuzz/CommandModel.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/Utf8Model.h"
#include "runtime/text/Latin1.h"

namespace {

constexpr std::size_t kSmallLine = 16;

bool WellFormed(std::string_view text) { return console::CountIllFormedUtf8(text) == 0; }

// The text helpers the reader shows its messages with, against the model.
void CheckUtf8Helpers(std::string_view text) {
  const std::vector<fuzz::Utf8Unit> units = fuzz::DecodeUtf8Model(text);
  std::size_t ill_formed = 0;
  std::string valid;
  std::size_t at = 0;
  for (const fuzz::Utf8Unit& unit : units) {
    if (unit.well_formed) {
      valid.append(text.substr(at, unit.length));
    } else {
      ++ill_formed;
      valid += "\xEF\xBF\xBD";
    }
    at += unit.length;
  }
  FUZZ_CHECK(console::CountIllFormedUtf8(text) == ill_formed);
  FUZZ_CHECK(console::ValidUtf8(text) == valid);
  FUZZ_CHECK(WellFormed(valid));

  for (const std::size_t room : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{60}}) {
    std::size_t end = 0;
    for (const fuzz::Utf8Unit& unit : units) {
      if (end + unit.length > room) break;
      end += unit.length;
    }
    const std::string_view prefix = console::Utf8Prefix(text, room);
    FUZZ_CHECK(prefix.data() == text.data() || prefix.empty());
    FUZZ_CHECK(prefix == text.substr(0, end));
  }
}

// Lines as the line reader must cut them: at each '\n', a last line without
// one still counting, each kept up to `max_bytes`.
void CheckLines(std::string_view input, std::size_t max_bytes, std::vector<std::string>* lines) {
  std::istringstream in{std::string(input)};
  console::LineReader reader(in, max_bytes);
  std::size_t at = 0;
  while (at < input.size()) {
    const std::size_t newline = input.find('\n', at);
    const std::size_t end = newline == std::string_view::npos ? input.size() : newline;
    const std::string_view expected = input.substr(at, end - at);
    const auto line = reader.Next();
    FUZZ_CHECK(line.has_value());
    FUZZ_CHECK(line->length == expected.size());
    FUZZ_CHECK(line->text == expected.substr(0, max_bytes));
    FUZZ_CHECK(line->Cut() == (expected.size() > max_bytes));
    if (lines != nullptr) lines->push_back(line->text);
    at = end + 1;
  }
  FUZZ_CHECK(!reader.Next().has_value());
  FUZZ_CHECK(!reader.Next().has_value());  // the end stays the end
}

void CheckCommand(std::string_view line) {
  const treeconsole::CommandLine read = treeconsole::ReadCommand(line);
  const treeconsole::CommandLine model = fuzz::ReadCommandModel(line);
  FUZZ_CHECK(read.kind == model.kind);
  FUZZ_CHECK(WellFormed(read.error));
  FUZZ_CHECK(WellFormed(read.warning));
  switch (read.kind) {
    case treeconsole::LineKind::Nothing: FUZZ_CHECK(read.error.empty() && read.warning.empty()); return;
    case treeconsole::LineKind::Malformed:
      FUZZ_CHECK(!read.error.empty());
      FUZZ_CHECK(read.warning.empty());
      return;
    case treeconsole::LineKind::Command: break;
  }
  FUZZ_CHECK(read.error.empty());
  FUZZ_CHECK(fuzz::SameCommand(read.command, model.command));
  FUZZ_CHECK(treeconsole::Word(read.command.kind) == fuzz::CommandWord(read.command.kind));
  // Only find reports what was changed on the way in, and it always does.
  FUZZ_CHECK(read.warning.empty() == model.warning.empty());

  const std::string again = fuzz::RenderCommand(read.command);
  const treeconsole::CommandLine reread = treeconsole::ReadCommand(again);
  FUZZ_CHECK(reread.kind == treeconsole::LineKind::Command);
  FUZZ_CHECK(reread.warning.empty());
  FUZZ_CHECK(fuzz::SameCommand(read.command, reread.command));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  CheckUtf8Helpers(input);

  std::vector<std::string> lines;
  CheckLines(input, console::LineReader::kDefaultMaxBytes, &lines);
  CheckLines(input, kSmallLine, nullptr);
  for (const std::string& line : lines) CheckCommand(line);
  // The reader takes any text, not only what the line reader cut.
  CheckCommand(input);
  return 0;
}
