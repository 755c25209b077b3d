#pragma once
// ZEPT9: administrative structures. Entry points as in berko/Berko.h.

#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"

namespace zept9 {
void BrwTRC();  // "Zept9:BrwTRC"
void BrwDTR();  // "Zept9:BrwDTR"
void BrwEPR();  // "Zept9:BrwEPR"
void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini);
void KILL();
}  // namespace zept9
