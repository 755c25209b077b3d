#pragma once
// NUX: the help library. BrwTHY and TreeAyuda run on threads of their own with
// one text parameter, shown in their window. GenAyuda is called directly: it
// reads the tree's menu queue through its own declaration of the 443-byte menu
// record, generates the help index from it and returns when done, without
// waiting for the person.

#include <string>
#include <string_view>

#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"
#include "runtime/queue/QueueBase.h"
#include "runtime/thread/NamedProcedure.h"
#include "siblings/nux/Export.h"

namespace nux {
NUX_API extern const runtime::NamedTextProcedure kBrwTHY;  // "Nux:BrwTHY"
NUX_API void BrwTHY(const char* text);
NUX_API extern const runtime::NamedTextProcedure kTreeAyuda;  // "Nux:TreeAyuda"
NUX_API void TreeAyuda(const char* text);
// The index has the title on its first line, then one line for each entry:
// its ORDEN, a blank, two blanks more for each level below the top, and its
// text ("001 Administracion", "002   Politicas"); separator lines are left
// out. A queue whose records are not 443 bytes gives the title alone.
NUX_API void GenAyuda(std::string_view title, std::string_view procedure, runtime::QueueBase& menu);  // "Nux:GenAyuda"
NUX_API std::string LastIndex();  // the index GenAyuda made last, on any thread; empty before
NUX_API void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini);
NUX_API void KILL();
}  // namespace nux
