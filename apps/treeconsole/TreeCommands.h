#pragma once
// The tree console's commands on the tree window that commands act on
// (Trees::Target): its rows, its search entry, its check box and its buttons
// by their control numbers, its keys, its message box, its size and its
// close, each done as the person would do it and refused, with the words of
// what the person sees, when the person could not (the window hidden or
// behind another window of its thread, a message box over it, a row not
// shown). While a window of the tree's own thread stands in front of it (the
// security definition), `press` presses a button of that window. On the
// console's thread.

#include <string>

#include "apps/treeconsole/Command.h"
#include "apps/treeconsole/Trees.h"
#include "runtime/display/Driver.h"

namespace treeconsole {

// Why a driver's action was refused; empty when it was done.
inline std::string Refused(const runtime::ActionResult& result) { return result ? result->reason : std::string(); }

// Queues the command's input for the tree's thread; empty when done, else
// why not, the command's word first ("unfold: row 3 has no branch to
// unfold"), and nothing was done.
std::string ActOnTree(runtime::Driver& driver, const Trees& trees, const Command& command);

}  // namespace treeconsole
