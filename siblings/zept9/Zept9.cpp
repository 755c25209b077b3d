/*
 * Publishes three procedures by name, each handing its own name and title to the shared kit, which
 * runs them all the same way.
 */
#include "siblings/zept9/Zept9.h"

#include "siblings/kit/CallTrace.h"
#include "siblings/kit/ProcedureWindow.h"

namespace zept9 {
namespace {

constexpr siblingkit::ProcedureInfo kBrwTRCInfo{"Zept9:BrwTRC", "Estructura Administrativa"};
constexpr siblingkit::ProcedureInfo kBrwDTRInfo{"Zept9:BrwDTR", "Tablas de Estructura Administrativa"};
// \xF1 is the single byte for n with tilde in Windows-1252, not UTF-8. The escape ends at the "i"
// because that is no hex digit; a letter from a to f there would be read into it.
constexpr siblingkit::ProcedureInfo kBrwEPRInfo{"Zept9:BrwEPR", "Compa\xF1ias para Estructuras Administrativas"};

}  // namespace

constinit const runtime::NamedProcedure kBrwTRC{kBrwTRCInfo.procedure, &BrwTRC};
constinit const runtime::NamedProcedure kBrwDTR{kBrwDTRInfo.procedure, &BrwDTR};
constinit const runtime::NamedProcedure kBrwEPR{kBrwEPRInfo.procedure, &BrwEPR};

void BrwTRC() { siblingkit::RunLibraryProcedure(kBrwTRCInfo); }
void BrwDTR() { siblingkit::RunLibraryProcedure(kBrwDTRInfo); }
void BrwEPR() { siblingkit::RunLibraryProcedure(kBrwEPRInfo); }

void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini) { siblingkit::TraceInit("ZEPT9", errors, ini); }

void KILL() {
  siblingkit::TraceKill("ZEPT9");
  siblingkit::LibraryProcedures().CloseAll();
}

}  // namespace zept9
