#pragma once
// NUX: the help library. BrwTHY and TreeAyuda run on threads of their own with
// one text parameter, shown in their window. GenAyuda is called directly: it
// reads the tree's menu queue through its own declaration of the 443-byte menu
// record, generates the help index from it and returns when done, without
// waiting for the person.

#include <string_view>

#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"
#include "runtime/queue/QueueBase.h"

namespace nux {
void BrwTHY(const char* text);     // "Nux:BrwTHY"
void TreeAyuda(const char* text);  // "Nux:TreeAyuda"
void GenAyuda(std::string_view title, std::string_view procedure, runtime::QueueBase& menu);  // "Nux:GenAyuda"
void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini);
void KILL();
}  // namespace nux
