#pragma once
// WUPA: document formats. Entry points as in berko/Berko.h.

#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"

namespace wupa {
void BrwFMT();      // "wupa:BrwFMT"
void WinCreaFMT();  // "wupa:WinCreaFMT"
void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini);
void KILL();
}  // namespace wupa
