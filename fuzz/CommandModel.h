#pragma once
// A plain model of the console's command reader for the fuzz target: what a
// line must become, written from the console's documented commands, buttons
// and key names rather than from the reader's code, with tables of its own:
// the command words, the button words, and the key names with their codes,
// so that a wrong entry in the reader's tables or the runtime's shows as a
// difference.

#include <string>
#include <string_view>

#include "apps/treeconsole/CommandReader.h"

namespace fuzz {

// The kind and the values the line must give. For a Malformed line only the
// kind is meaningful; of the warning only whether there is one.
treeconsole::CommandLine ReadCommandModel(std::string_view line);

// The command's word ("highlight").
std::string_view CommandWord(treeconsole::CommandKind kind);

// The command written back as a line that must read as the same command.
std::string RenderCommand(const treeconsole::Command& command);

bool SameCommand(const treeconsole::Command& a, const treeconsole::Command& b);

}  // namespace fuzz
