#pragma once
// Reads a file descriptor (standard input) one line at a time (LineSource.h),
// waiting in poll() both for the input and for `wake`, a descriptor that
// becomes readable when the reading is to stop (a signal handler's pipe; -1
// for none). Once `wake` is readable, Next() returns no further line, not
// even one already read, and Interrupted() is true; the descriptor is only
// watched, never read. Used by one thread at a time; does not own either
// descriptor.

#include <cstddef>
#include <optional>
#include <vector>

#include "display/console/LineSource.h"

namespace console {

// Whether `fd` is readable now (false for -1).
bool Readable(int fd);

class FdLineReader final : public LineSource {
 public:
  FdLineReader(int fd, int wake, std::size_t max_bytes = kDefaultMaxBytes);

  std::optional<InputLine> Next() override;
  bool Interrupted() const override { return interrupted_; }

 private:
  enum class Fill { Data, End, Woken };
  Fill Refill();

  int fd_;
  int wake_;
  std::size_t max_bytes_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // what is left unread in buffer_
  std::size_t end_ = 0;
  bool ended_ = false;
  bool interrupted_ = false;
};

}  // namespace console
