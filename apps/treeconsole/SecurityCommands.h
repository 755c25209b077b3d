#pragma once
// The tree console's commands on the security definition in front of the
// tree window (`right`, `save`, `cancel`): its group typed, its rows
// highlighted and its buttons pressed as the person would, and what it shows
// as the state's "security". Changing rights needs a security database; a
// save is refused while the database is read-only, and says what went wrong
// when it failed. On the console's thread.

#include <chrono>
#include <functional>
#include <string>

#include "apps/treeconsole/Command.h"
#include "apps/treeconsole/Trees.h"
#include "display/console/Json.h"
#include "runtime/display/Driver.h"
#include "runtime/display/Snapshot.h"

namespace treeconsole {

using console::Json;

// Empty when done, else why not, the command's word first, and nothing was
// done. A save waits, with `wait_idle` (false: not idle in time, or the
// program is ending), for the definition to have saved, so that a save that
// failed is a command that failed.
std::string ActOnSecurity(runtime::Driver& driver, const Trees& trees, const Command& command,
                          const std::function<bool()>& wait_idle);

// What the security definition shows: the group, whether the rights can be
// changed there, the status line and each row's right; null for any other
// window.
Json SecurityOf(const runtime::WindowSnapshot& window);

}  // namespace treeconsole
