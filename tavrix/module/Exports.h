#pragma once
// What the library exports to the suite's main program, with C linkage so that
// the main program finds them with dlsym: INIT once with the suite's error and
// INI managers (either may be null), TreeApp any number of times on threads of
// the caller's choosing, KILL once at the end.

#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"
#include "tavrix/module/Export.h"

extern "C" {
TAVRIX_API void TAVRIX_CALL INIT(classlib::ErrorClass* errors, classlib::INIClass* ini);
TAVRIX_API void TAVRIX_CALL KILL();
TAVRIX_API void TAVRIX_CALL TreeApp();
}
