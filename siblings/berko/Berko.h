#pragma once
// BERKO: administration procedures of the suite. Each entry point runs on a
// thread of its own (runtime::Start) and opens a small window naming the
// procedure and what it is, which the person closes.

#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"
#include "siblings/berko/Export.h"

namespace berko {
BERKO_API void BrwARH();  // "Berko:BrwARH"
BERKO_API void Adm070();  // "Adm070"
BERKO_API void Adm010();  // "Adm010"
BERKO_API void BrwVSV();  // "Berko:BrwVSV"
BERKO_API void BrwBAT();  // "Berko:BrwBAT"
BERKO_API void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini);
BERKO_API void KILL();
}  // namespace berko
