#pragma once
// Reads one line of console input into a command of the tree console
// (Command.h). The line is UTF-8 as typed; what a command passes on (find's
// text) is converted to ISO 8859-1 here, once. Nothing is changed silently: a character that Latin-1 cannot hold, or
// a byte that is not well-formed UTF-8, becomes '?' and is reported in the
// warning. Pure function, any thread.
//
// A line holds a command word in any letter case and its arguments separated
// by blanks (spaces or tabs); a line that is blank or whose first non-blank
// character is '#' holds nothing. `find` takes the rest of the line after the
// one blank that follows the word, its own blanks kept.

#include <string>
#include <string_view>

#include "apps/treeconsole/Command.h"

namespace treeconsole {

enum class LineKind {
  Nothing,    // blank or a comment: nothing to do, nothing to print
  Command,    // `command` holds it
  Malformed,  // `error` says why; nothing is to be done
};

struct CommandLine {
  LineKind kind = LineKind::Nothing;
  Command command;
  std::string error;
  std::string warning;  // empty when nothing was changed on the way in
};

CommandLine ReadCommand(std::string_view line);

}  // namespace treeconsole
