#pragma once
// WUPA: document formats. Entry points as in berko/Berko.h.

#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"
#include "runtime/thread/NamedProcedure.h"
#include "siblings/wupa/Export.h"

namespace wupa {
WUPA_API extern const runtime::NamedProcedure kBrwFMT;  // "wupa:BrwFMT"
WUPA_API void BrwFMT();
WUPA_API extern const runtime::NamedProcedure kWinCreaFMT;  // "wupa:WinCreaFMT"
WUPA_API void WinCreaFMT();
WUPA_API void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini);
WUPA_API void KILL();
}  // namespace wupa
