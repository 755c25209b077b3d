/*
 * Waits on the input and the wake descriptor in one poll() call, so that a blocked read can be
 * broken off, and hands the base class the bytes of one read.
 */
#include "display/console/FdLineReader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace console {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

bool Readable(int fd) {
  if (fd < 0) return false;
  pollfd watched{fd, POLLIN, 0};
  // A hang-up or an error counts as readable too, since a read would then return at once instead
  // of blocking.
  return poll(&watched, 1, 0) > 0 && (watched.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

FdLineReader::FdLineReader(int fd, int wake, std::size_t max_bytes)
    : ChunkLineReader(max_bytes), fd_(fd), wake_(wake) {}

bool FdLineReader::StopAsked() const { return Readable(wake_); }

ChunkLineReader::Fill FdLineReader::Refill(std::vector<char>& chunk) {
  chunk.resize(kChunk);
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
    const ssize_t n = read(fd_, chunk.data(), chunk.size());
    if (n > 0) {
      chunk.resize(static_cast<std::size_t>(n));
      return Fill::Data;
    }
    // A non-blocking descriptor can still give EAGAIN after poll() reported it; 0 bytes is the
    // end.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return Fill::End;
  }
}

}  // namespace console
