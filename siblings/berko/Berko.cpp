/*
 * Five named procedures, each handing its own constant name and text to the sibling kit, which
 * does the work. The same constants name the runtime's NamedProcedure entries, so a procedure's
 * entry and its run cannot disagree on the name. INIT and KILL trace the library's start and end.
 */
#include "siblings/berko/Berko.h"

#include "siblings/kit/CallTrace.h"
#include "siblings/kit/ProcedureWindow.h"

namespace berko {
namespace {

// The hex escape stops at 'n', which is no hex digit, so it yields the single byte F3.
constexpr siblingkit::ProcedureInfo kBrwARHInfo{"Berko:BrwARH", "Instalaci\xF3n de Archivos"};
constexpr siblingkit::ProcedureInfo kAdm070Info{"Adm070", "Companias de Acceso"};
constexpr siblingkit::ProcedureInfo kAdm010Info{"Adm010", "Administracion de Seguridad"};
constexpr siblingkit::ProcedureInfo kBrwVSVInfo{"Berko:BrwVSV", "Variables Generales de Usuario"};
constexpr siblingkit::ProcedureInfo kBrwBATInfo{"Berko:BrwBAT", "Definidos por Usuario"};

}  // namespace

// constinit makes these compile-time constants, usable from other files' static initializers
// whatever their order.
constinit const runtime::NamedProcedure kBrwARH{kBrwARHInfo.procedure, &BrwARH};
constinit const runtime::NamedProcedure kAdm070{kAdm070Info.procedure, &Adm070};
constinit const runtime::NamedProcedure kAdm010{kAdm010Info.procedure, &Adm010};
constinit const runtime::NamedProcedure kBrwVSV{kBrwVSVInfo.procedure, &BrwVSV};
constinit const runtime::NamedProcedure kBrwBAT{kBrwBATInfo.procedure, &BrwBAT};

void BrwARH() { siblingkit::RunLibraryProcedure(kBrwARHInfo); }
void Adm070() { siblingkit::RunLibraryProcedure(kAdm070Info); }
void Adm010() { siblingkit::RunLibraryProcedure(kAdm010Info); }
void BrwVSV() { siblingkit::RunLibraryProcedure(kBrwVSVInfo); }
void BrwBAT() { siblingkit::RunLibraryProcedure(kBrwBATInfo); }

void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini) { siblingkit::TraceInit("BERKO", errors, ini); }

// Traced first, so whatever closing the procedures traces comes after it.
void KILL() {
  siblingkit::TraceKill("BERKO");
  siblingkit::LibraryProcedures().CloseAll();
}

}  // namespace berko
