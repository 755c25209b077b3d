#pragma once
// BERKO: administration procedures of the suite. Each runs on a thread of its
// own, started through its descriptor (runtime::Start(berko::kBrwARH, ...)),
// and opens a small window naming the procedure and what it is, which the
// person closes.

#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"
#include "runtime/thread/NamedProcedure.h"
#include "siblings/berko/Export.h"

namespace berko {
BERKO_API extern const runtime::NamedProcedure kBrwARH;  // "Berko:BrwARH"
BERKO_API void BrwARH();
BERKO_API extern const runtime::NamedProcedure kAdm070;  // "Adm070"
BERKO_API void Adm070();
BERKO_API extern const runtime::NamedProcedure kAdm010;  // "Adm010"
BERKO_API void Adm010();
BERKO_API extern const runtime::NamedProcedure kBrwVSV;  // "Berko:BrwVSV"
BERKO_API void BrwVSV();
BERKO_API extern const runtime::NamedProcedure kBrwBAT;  // "Berko:BrwBAT"
BERKO_API void BrwBAT();
BERKO_API void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini);
BERKO_API void KILL();
}  // namespace berko
