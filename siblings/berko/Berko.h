#pragma once
// BERKO: administration procedures of the suite. Each entry point runs on a
// thread of its own (runtime::Start) and opens a small window naming the
// procedure and what it is, which the person closes.

#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"

namespace berko {
void BrwARH();  // "Berko:BrwARH"
void Adm070();  // "Adm070"
void Adm010();  // "Adm010"
void BrwVSV();  // "Berko:BrwVSV"
void BrwBAT();  // "Berko:BrwBAT"
void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini);
void KILL();
}  // namespace berko
