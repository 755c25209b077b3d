#pragma once
// Where the console's lines come from: a stream (LineReader.h), a file
// descriptor that the reading waits on together with a wake-up descriptor
// (FdLineReader.h), or a terminal with line editing (EditLineReader.h). Each
// hands over the lines whatever they hold (NUL bytes and ill-formed UTF-8 are
// kept for the command reader to judge), a line longer than its limit read
// to its end but only its first bytes kept, so that no line can exhaust
// memory. Used by one thread at a time.

#include <cstddef>
#include <optional>
#include <string>

namespace console {

struct InputLine {
  std::string text;        // without the '\n'; at most the source's limit
  std::size_t length = 0;  // bytes in the whole line
  bool Cut() const { return length > text.size(); }
};

class LineSource {
 public:
  static constexpr std::size_t kDefaultMaxBytes = 64 * 1024;

  virtual ~LineSource() = default;
  // The next line; nullopt at the end of the input, or once the source was
  // told to stop reading (Interrupted()). A last line without a '\n' still
  // counts.
  virtual std::optional<InputLine> Next() = 0;
  // Whether reading stopped because the source was told to stop, rather
  // than at the end of the input.
  virtual bool Interrupted() const { return false; }
};

}  // namespace console
