#pragma once
// GOSTU: the policies tree. It runs at most once at a time: a launcher
// records it in the registry GLO:QVARIA; it comes forward when it receives
// event 0x400, and it removes its own record from the registry when it closes,
// so that it can be started again afterwards.

#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"

namespace gostu {
void TreeApp();  // "Gostu:TreeApp"
void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini);
void KILL();
}  // namespace gostu
