#include "display/console/FdLineReader.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace console {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

bool Readable(int fd) {
  if (fd < 0) return false;
  pollfd watched{fd, POLLIN, 0};
  return poll(&watched, 1, 0) > 0 && (watched.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

FdLineReader::FdLineReader(int fd, int wake, std::size_t max_bytes)
    : fd_(fd), wake_(wake), max_bytes_(max_bytes), buffer_(kChunk) {}

FdLineReader::Fill FdLineReader::Refill() {
  for (;;) {
    pollfd watched[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
    const int count = poll(watched, wake_ >= 0 ? 2 : 1, -1);
    if (count < 0) {
      if (errno == EINTR) continue;
      return Fill::End;
    }
    // A stop asked for wins over input that is waiting.
    if (wake_ >= 0 && watched[1].revents != 0) return Fill::Woken;
    if (watched[0].revents == 0) continue;
    const ssize_t n = read(fd_, buffer_.data(), buffer_.size());
    if (n > 0) {
      begin_ = 0;
      end_ = static_cast<std::size_t>(n);
      return Fill::Data;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return Fill::End;
  }
}

std::optional<InputLine> FdLineReader::Next() {
  if (interrupted_ || Readable(wake_)) {
    interrupted_ = true;
    return std::nullopt;
  }
  InputLine line;
  bool any = false;
  for (;;) {
    if (begin_ == end_) {
      if (ended_) break;
      const Fill fill = Refill();
      if (fill == Fill::Woken) {
        interrupted_ = true;
        return std::nullopt;
      }
      if (fill == Fill::End) {
        ended_ = true;
        break;
      }
    }
    const char* start = buffer_.data() + begin_;
    const std::size_t left = end_ - begin_;
    const void* newline = std::memchr(start, '\n', left);
    const std::size_t take = newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - start) : left;
    any = true;
    const std::size_t room = max_bytes_ - std::min(max_bytes_, line.text.size());
    line.text.append(start, std::min(take, room));
    line.length += take;
    begin_ += take;
    if (newline) {
      ++begin_;
      break;
    }
  }
  if (!any) return std::nullopt;
  return line;
}

}  // namespace console
