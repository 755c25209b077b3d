#include "apps/suite/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace suite {

// A standard descriptor that is not open would be taken by the next thing the
// suite opens (its signals' pipe, a file), which it would then read as its
// input or write as its output. Each is held by /dev/null, opened read-only:
// a closed input is an input that has ended, and a write to a closed output
// or error output fails as it would have.
void PrepareStandardStreams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor, which is this one: the ones below are open.
    const int opened = open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

}  // namespace suite
