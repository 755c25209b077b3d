#pragma once
// PADRENO: references of multiple relations. Entry points as in berko/Berko.h.

#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"
#include "runtime/thread/NamedProcedure.h"
#include "siblings/padreno/Export.h"

namespace dreno {
PADRENO_API extern const runtime::NamedProcedure kBrwRMU;  // "Dreno:BrwRMU"
PADRENO_API void BrwRMU();
}  // namespace dreno

namespace padreno {
PADRENO_API void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini);
PADRENO_API void KILL();
}  // namespace padreno
