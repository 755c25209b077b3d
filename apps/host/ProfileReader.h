#pragma once
// The suite's profile file: settings as `key = value` lines, with the names of
// the command-line options without their dashes.
//
//   # the signed-in user
//   user = ANA
//   deny = BERKO:BRWARH        (repeatable keys may come on several lines)
//   version = "  padded  "     (double quotes keep the blanks at the ends)
//   json                       (a key alone: a flag that is set)
//
// Blank lines and lines whose first non-blank character is '#' are ignored;
// blanks around the key and the value are dropped. A file holds UTF-8 text
// (a leading byte-order mark is skipped). What the keys mean is the suite's
// business (apps/suite/Options.cpp); this reader only checks the form and
// says which line is wrong. Pure functions, any thread.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hostkit {

struct ProfileEntry {
  std::string key;                   // lower case
  std::optional<std::string> value;  // nullopt: the key stood alone
  int line = 0;                      // from 1
};

struct ProfileError {
  std::string file;
  int line = 0;  // 0: the file as a whole (it could not be read)
  std::string reason;
  // "FILE:LINE: reason", or "FILE: reason" for the file as a whole.
  std::string Text() const;
};

using ProfileResult = std::variant<std::vector<ProfileEntry>, ProfileError>;

// `file` only names the text in errors.
ProfileResult ParseProfile(std::string_view text, std::string_view file);
ProfileResult ReadProfileFile(const std::string& path);

}  // namespace hostkit
