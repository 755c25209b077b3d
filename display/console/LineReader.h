#pragma once
// Reads standard input one line at a time, whatever it holds: NUL bytes and
// ill-formed UTF-8 are kept for the command reader to judge, and a line longer
// than the limit is read to its end but only its first `max_bytes` bytes are
// kept, so that no line can exhaust memory. Used by one thread at a time.

#include <cstddef>
#include <istream>
#include <optional>
#include <string>

namespace console {

struct InputLine {
  std::string text;        // without the '\n'; at most max_bytes bytes
  std::size_t length = 0;  // bytes in the whole line
  bool Cut() const { return length > text.size(); }
};

class LineReader {
 public:
  static constexpr std::size_t kDefaultMaxBytes = 64 * 1024;

  explicit LineReader(std::istream& in, std::size_t max_bytes = kDefaultMaxBytes);

  // The next line; nullopt at the end of the input. A last line without a
  // '\n' still counts.
  std::optional<InputLine> Next();

 private:
  std::istream& in_;
  std::size_t max_bytes_;
};

}  // namespace console
