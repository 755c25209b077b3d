#pragma once
// Reads a file descriptor (standard input) one line at a time (LineSource.h),
// waiting in poll() both for the input and for `wake`, a descriptor that
// becomes readable when the reading is to stop (a signal handler's pipe; -1
// for none). Once `wake` is readable, Next() returns no further line, not
// even one already read, and Interrupted() is true; the descriptor is only
// watched, never read. Used by one thread at a time; does not own either
// descriptor.

#include <cstddef>
#include <vector>

#include "display/console/ChunkLineReader.h"

namespace console {

// Whether `fd` is readable now (false for -1).
bool Readable(int fd);

class FdLineReader final : public ChunkLineReader {
 public:
  FdLineReader(int fd, int wake, std::size_t max_bytes = kDefaultMaxBytes);

 private:
  Fill Refill(std::vector<char>& chunk) override;
  bool StopAsked() const override;

  int fd_;
  int wake_;
};

}  // namespace console
