#pragma once
// The lines of an input that arrives in chunks of bytes (LineSource.h): the
// cutting into lines, shared by the readers of a descriptor (FdLineReader.h)
// and of a Windows handle (HandleLineReader.h), which only say how the next
// chunk is waited for and whether the reading was told to stop. Once told to
// stop, Next() returns no further line, not even one already read. Used by
// one thread at a time.

#include <cstddef>
#include <optional>
#include <vector>

#include "display/console/LineSource.h"

namespace console {

class ChunkLineReader : public LineSource {
 public:
  std::optional<InputLine> Next() final;
  bool Interrupted() const final { return interrupted_; }

 protected:
  explicit ChunkLineReader(std::size_t max_bytes) : max_bytes_(max_bytes) {}

  enum class Fill { Data, End, Woken };
  // Waits for the next bytes and leaves them in `chunk`, which it may resize
  // (Data, never empty); End at the end of the input or on an error; Woken
  // once the reading is to stop, which wins over input waiting.
  virtual Fill Refill(std::vector<char>& chunk) = 0;
  // Whether the reading was told to stop, asked without waiting.
  virtual bool StopAsked() const = 0;

 private:
  std::size_t max_bytes_;
  std::vector<char> chunk_;
  std::size_t begin_ = 0;  // what is left unread in chunk_
  std::size_t end_ = 0;
  bool ended_ = false;
  bool interrupted_ = false;
};

}  // namespace console
