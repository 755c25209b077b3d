/*
 * Leaves the streams as they are and copies the arguments unchanged.
 */
#include "apps/suite/StandardStreams.h"

namespace suite {

void PrepareStandardStreams() {}

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

}  // namespace suite
