/*
 * Runs each administration procedure through one shared runner and differs between them only in
 * the constant passed. That constant pairs the procedure's trace name with its description. INIT
 * and KILL record the library's start and end in the trace, and KILL also closes the procedures
 * still open.
 */
#include "siblings/berko/Berko.h"

#include "runtime/thread/Thread.h"
#include "siblings/kit/CallTrace.h"
#include "siblings/kit/ProcedureWindow.h"

namespace berko {
namespace {

// The escape is a single byte and ends before the n, which is not a hex digit.
constexpr siblingkit::ProcedureInfo kBrwARH{"Berko:BrwARH", "Instalaci\xF3n de Archivos"};
constexpr siblingkit::ProcedureInfo kAdm070{"Adm070", "Companias de Acceso"};
constexpr siblingkit::ProcedureInfo kAdm010{"Adm010", "Administracion de Seguridad"};
constexpr siblingkit::ProcedureInfo kBrwVSV{"Berko:BrwVSV", "Variables Generales de Usuario"};
constexpr siblingkit::ProcedureInfo kBrwBAT{"Berko:BrwBAT", "Definidos por Usuario"};

// Traces name the procedures from the moment the library is loaded.
const bool named = [] {
  // Runs during static initialisation; the constexpr constants above are ready by then.
  runtime::NameProcedure(&BrwARH, kBrwARH.procedure);
  runtime::NameProcedure(&Adm070, kAdm070.procedure);
  runtime::NameProcedure(&Adm010, kAdm010.procedure);
  runtime::NameProcedure(&BrwVSV, kBrwVSV.procedure);
  runtime::NameProcedure(&BrwBAT, kBrwBAT.procedure);
  return true;
}();

}  // namespace

void BrwARH() { siblingkit::RunLibraryProcedure(kBrwARH); }
void Adm070() { siblingkit::RunLibraryProcedure(kAdm070); }
void Adm010() { siblingkit::RunLibraryProcedure(kAdm010); }
void BrwVSV() { siblingkit::RunLibraryProcedure(kBrwVSV); }
void BrwBAT() { siblingkit::RunLibraryProcedure(kBrwBAT); }

void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini) { siblingkit::TraceInit("BERKO", errors, ini); }

void KILL() {
  siblingkit::TraceKill("BERKO");
  siblingkit::LibraryProcedures().CloseAll();
}

}  // namespace berko
