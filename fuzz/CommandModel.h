#pragma once
// A plain model of the console's command reader for the fuzz target: what a
// line must become, written from the reader's contract rather than its code.
// Key names are the one part it does not model: it takes the runtime's own
// key::FromName for them, and the target checks that names and codes agree.

#include <string_view>

#include "display/console/CommandReader.h"

namespace fuzz {

// The kind and the values the line must give. For a Malformed line only the
// kind is meaningful; of the warning only whether there is one.
console::CommandLine ReadCommandModel(std::string_view line);

// The command written back as a line that must read as the same command.
std::string RenderCommand(const console::Command& command);

bool SameCommand(const console::Command& a, const console::Command& b);

}  // namespace fuzz
