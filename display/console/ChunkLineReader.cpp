/*
 * Cuts chunks of bytes into lines, one for each call of Next. Bytes between begin_ and end_ carry
 * over to the next call, and Refill is asked only when none are left. Both ended_ and interrupted_
 * stay set once set.
 */
#include "display/console/ChunkLineReader.h"

#include <algorithm>
#include <cstring>

namespace console {

std::optional<InputLine> ChunkLineReader::Next() {
  if (interrupted_ || StopAsked()) {
    interrupted_ = true;
    return std::nullopt;
  }
  InputLine line;
  bool any = false;
  for (;;) {
    if (begin_ == end_) {
      if (ended_) break;
      const Fill fill = Refill(chunk_);
      if (fill == Fill::Woken) {
        interrupted_ = true;
        return std::nullopt;
      }
      if (fill == Fill::End || chunk_.empty()) {
        ended_ = true;
        break;
      }
      begin_ = 0;
      end_ = chunk_.size();
    }
    const char* start = chunk_.data() + begin_;
    const std::size_t left = end_ - begin_;
    const void* newline = std::memchr(start, '\n', left);
    const std::size_t take = newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - start) : left;
    any = true;
    // The text is capped but the length counts every byte: with a limit of 4, "abcdef" gives
    // "abcd" and length 6.
    const std::size_t room = max_bytes_ - std::min(max_bytes_, line.text.size());
    line.text.append(start, std::min(take, room));
    line.length += take;
    begin_ += take;
    if (newline) {
      ++begin_;
      break;
    }
  }
  // Tells the end of input from an empty line; a last line without a newline is still returned.
  if (!any) return std::nullopt;
  return line;
}

}  // namespace console
