#pragma once
// The texts a desktop display shows or tells of a control beside its
// snapshot's own, the same on every desktop; ISO 8859-1, as every text of
// the runtime. Pure; any thread.

#include <string>
#include <string_view>

#include "runtime/base/Export.h"
#include "runtime/display/Snapshot.h"

namespace runtime {

// A caption as the person reads it: "&&" is a "&" of its own, a lone "&"
// only marks the mnemonic letter and is dropped.
TAVRT_API std::string WithoutMnemonic(std::string_view caption);

// The name a screen reader says: the caption without its mnemonic sign and
// the blanks around it, else the tip, else the description's name for it,
// else the status-bar message, else the header or tip of the list's first
// column that has one, else what kind of control it is in Spanish; never its
// name in the description ("?LIST2"), which means nothing to the person.
TAVRT_API std::string AccessibleName(const ControlSnapshot& control);

}  // namespace runtime
