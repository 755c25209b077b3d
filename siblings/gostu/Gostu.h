#pragma once
// GOSTU: the policies tree. It runs at most once at a time: a launcher
// records it in the registry GLO:QVARIA; it comes forward when it receives
// event 0x400, and it removes its own record from the registry when it closes,
// so that it can be started again afterwards.

#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"
#include "runtime/thread/NamedProcedure.h"
#include "siblings/gostu/Export.h"

namespace gostu {
// The window's own button "Ocultar" hides it; event 0x400 shows it again and
// sets its runtime attribute kBroughtForward to 1.
inline constexpr int kComeForward = 0x400;
inline constexpr int kBroughtForward = 0x7C97;
GOSTU_API extern const runtime::NamedProcedure kTreeApp;  // "Gostu:TreeApp"
GOSTU_API void TreeApp();
GOSTU_API void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini);
GOSTU_API void KILL();
}  // namespace gostu
