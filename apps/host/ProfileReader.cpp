#include "apps/host/ProfileReader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "display/console/Utf8.h"
#include "runtime/text/Text.h"

namespace hostkit {
namespace {

bool IsKeyChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

std::string ProfileError::Text() const {
  if (line == 0) return file + ": " + reason;
  return file + ":" + std::to_string(line) + ": " + reason;
}

ProfileResult ParseProfile(std::string_view text, std::string_view file) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  std::vector<ProfileEntry> entries;
  const auto error = [&](int line, std::string reason) {
    return ProfileError{std::string(file), line, std::move(reason)};
  };
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (line.find('\0') != std::string_view::npos) return error(number, "the line holds a NUL byte");
    if (console::CountIllFormedUtf8(line) > 0) {
      return error(number, "the line is not well-formed UTF-8");
    }
    line = runtime::Trim(line);
    if (line.empty() || line.front() == '#') continue;

    const std::size_t equals = line.find('=');
    const std::string_view key = runtime::Trim(line.substr(0, equals));
    if (key.empty()) return error(number, "expected \"key = value\", found no key before '='");
    for (const char c : key) {
      if (!IsKeyChar(c)) {
        return error(number,
                     "expected \"key = value\"; \"" + std::string(key) + "\" is not a key (letters, digits and '-')");
      }
    }
    ProfileEntry entry;
    entry.line = number;
    entry.key = runtime::Lower(key, runtime::Letters::Ascii);
    if (equals != std::string_view::npos) {
      std::string_view value = runtime::Trim(line.substr(equals + 1));
      if (!value.empty() && value.front() == '"') {
        if (value.size() < 2 || value.back() != '"') {
          return error(number, "the value's opening '\"' has no closing '\"' at the end of the line");
        }
        value = value.substr(1, value.size() - 2);
      }
      entry.value = std::string(value);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

ProfileResult ReadProfileFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return ProfileError{path, 0, std::string("cannot be read: ") + std::strerror(errno)};
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return ProfileError{path, 0, "cannot be read"};
  return ParseProfile(text.str(), path);
}

}  // namespace hostkit
