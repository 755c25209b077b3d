/*
 * Runs three administrative procedures by handing each one's constant name and title to the shared
 * procedure runner. The names are tied to the functions while the library loads, so this does not
 * wait for INIT. KILL makes its trace call first and then closes the library's procedures.
 */
#include "siblings/zept9/Zept9.h"

#include "runtime/thread/Thread.h"
#include "siblings/kit/CallTrace.h"
#include "siblings/kit/ProcedureWindow.h"

namespace zept9 {
namespace {

constexpr siblingkit::ProcedureInfo kBrwTRC{"Zept9:BrwTRC", "Estructura Administrativa"};
constexpr siblingkit::ProcedureInfo kBrwDTR{"Zept9:BrwDTR", "Tablas de Estructura Administrativa"};
// The escape stops at the i, which is no hexadecimal digit.
constexpr siblingkit::ProcedureInfo kBrwEPR{"Zept9:BrwEPR", "Compa\xF1ias para Estructuras Administrativas"};

// Traces name the procedures from the moment the library is loaded.
const bool named = [] {
  runtime::NameProcedure(&BrwTRC, kBrwTRC.procedure);
  runtime::NameProcedure(&BrwDTR, kBrwDTR.procedure);
  runtime::NameProcedure(&BrwEPR, kBrwEPR.procedure);
  return true;
}();

}  // namespace

void BrwTRC() { siblingkit::RunLibraryProcedure(kBrwTRC); }
void BrwDTR() { siblingkit::RunLibraryProcedure(kBrwDTR); }
void BrwEPR() { siblingkit::RunLibraryProcedure(kBrwEPR); }

void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini) { siblingkit::TraceInit("ZEPT9", errors, ini); }

void KILL() {
  siblingkit::TraceKill("ZEPT9");
  siblingkit::LibraryProcedures().CloseAll();
}

}  // namespace zept9
