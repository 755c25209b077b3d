/*
 * Cuts a profile text into lines and turns each into at most one entry, stopping at the first line
 * that breaks a rule and giving its number. Bytes are checked before comments are skipped, so a
 * NUL or ill-formed UTF-8 is an error even in a comment. RenderProfile writes entries in a form
 * that parses back to the same keys and values, though not always the same line numbers.
 */
#include "fuzz/ProfileModel.h"

#include "fuzz/Utf8Model.h"

namespace fuzz {
namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool WellFormed(std::string_view text) {
  for (const Utf8Unit& unit : DecodeUtf8Model(text)) {
    if (!unit.well_formed) return false;
  }
  return true;
}

bool KeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

std::variant<std::vector<hostkit::ProfileEntry>, ProfileModelError> ParseProfileModel(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // Lines end at '\n'; a '\n' at the very end starts no further line.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }

  std::vector<hostkit::ProfileEntry> entries;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    std::string_view line = lines[i];
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.find('\0') != std::string_view::npos || !WellFormed(line)) return ProfileModelError{number};
    line = Trimmed(line);
    if (line.empty() || line[0] == '#') continue;

    // Without '=' the whole line is the key and the entry has no value, which differs from the
    // empty value of "key =".
    const std::size_t equals = line.find('=');
    const std::string_view key = Trimmed(line.substr(0, equals));
    if (key.empty()) return ProfileModelError{number};
    hostkit::ProfileEntry entry;
    entry.line = number;
    for (const char c : key) {
      if (!KeyCharacter(c)) return ProfileModelError{number};
      entry.key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
    }
    if (equals != std::string_view::npos) {
      std::string_view value = Trimmed(line.substr(equals + 1));
      if (value.starts_with('"')) {
        // The size test refuses a lone quote, which both starts and ends the value. Quotes further
        // in are plain text.
        if (value.size() < 2 || !value.ends_with('"')) return ProfileModelError{number};
        value = value.substr(1, value.size() - 2);
      }
      entry.value = std::string(value);
    }
    entries.push_back(entry);
  }
  return entries;
}

std::string RenderProfile(const std::vector<hostkit::ProfileEntry>& entries) {
  std::string text;
  for (const hostkit::ProfileEntry& entry : entries) {
    text += entry.key;
    if (entry.value) text += " = \"" + *entry.value + "\"";
    text += "\n";
  }
  return text;
}

}  // namespace fuzz
