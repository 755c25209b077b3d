/*
 * Reads Linux's /proc text files afresh on each call and gives a fixed text when the wanted line
 * or figures cannot be read.
 */
#include "Machine.h"

#include <fstream>
#include <string>

namespace bench {

std::string ProcessorName() {
  std::ifstream info("/proc/cpuinfo");
  for (std::string line; std::getline(info, line);) {
    if (line.rfind("model name", 0) == 0) {
      std::size_t colon = line.find(':');
      // Skips the colon and the space after it.
      if (colon != std::string::npos) return line.substr(colon + 2);
    }
  }
  return "unknown processor";
}

std::string LoadAverages() {
  std::ifstream load("/proc/loadavg");
  std::string one, five, fifteen;
  if (!(load >> one >> five >> fifteen)) return "unknown";
  return one + " " + five + " " + fifteen;
}

}  // namespace bench
