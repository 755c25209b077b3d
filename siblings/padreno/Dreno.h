#pragma once
// PADRENO: references of multiple relations. Entry points as in berko/Berko.h.

#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"

namespace dreno {
void BrwRMU();  // "Dreno:BrwRMU"
}  // namespace dreno

namespace padreno {
void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini);
void KILL();
}  // namespace padreno
