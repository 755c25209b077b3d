#pragma once
// ZEPT9: administrative structures. Entry points as in berko/Berko.h.

#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"
#include "runtime/thread/NamedProcedure.h"
#include "siblings/zept9/Export.h"

namespace zept9 {
ZEPT9_API extern const runtime::NamedProcedure kBrwTRC;  // "Zept9:BrwTRC"
ZEPT9_API void BrwTRC();
ZEPT9_API extern const runtime::NamedProcedure kBrwDTR;  // "Zept9:BrwDTR"
ZEPT9_API void BrwDTR();
ZEPT9_API extern const runtime::NamedProcedure kBrwEPR;  // "Zept9:BrwEPR"
ZEPT9_API void BrwEPR();
ZEPT9_API void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini);
ZEPT9_API void KILL();
}  // namespace zept9
