#pragma once
// The suite's profile file: settings as `key = value` lines, with the names of
// the command-line options without their dashes.
//
//   # the signed-in user
//   user = ANA
//   # repeatable keys may come on several lines
//   deny = BERKO:BRWARH
//   # double quotes keep the blanks at the ends
//   suite-version = "  padded  "
//   # a key alone: a flag that is set
//   json
//
// Blank lines and lines whose first non-blank character is '#' are ignored;
// blanks around the key and the value are dropped, and a '#' after a value
// belongs to the value. A file holds UTF-8 text (a leading byte-order mark is
// skipped). What the keys mean is the suite's business
// (apps/suite/Options.cpp); this reader only checks the form and says which
// line is wrong. Pure functions, any thread.
//
// ReadProfileFile takes a regular file or a pipe (a FIFO, or /dev/fd/N as a
// shell's `<(...)` gives it) and reads at most kMaxProfileBytes of it, so
// that a file that never ends cannot fill the memory; a folder, a device, a
// longer file or a line longer than kMaxProfileLineBytes is refused as a
// whole ("FILE: reason").

#include <cstddef>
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

inline constexpr std::size_t kMaxProfileBytes = std::size_t{1} << 20;      // 1 MiB
inline constexpr std::size_t kMaxProfileLineBytes = std::size_t{1} << 16;  // 64 KiB, without the line end

// `file` only names the text in errors.
ProfileResult ParseProfile(std::string_view text, std::string_view file);
ProfileResult ReadProfileFile(const std::string& path);

}  // namespace hostkit
