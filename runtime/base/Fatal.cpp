#include "runtime/base/Fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace runtime {

void Fatal(std::string_view what) {
  // One write, so that the line stays whole when two threads stop at once.
  std::string line = "tavrix: ";
  line.append(what);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  std::abort();
}

}  // namespace runtime
