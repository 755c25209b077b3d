#include "siblings/padreno/Dreno.h"

#include "runtime/thread/Thread.h"
#include "siblings/kit/CallTrace.h"
#include "siblings/kit/ProcedureWindow.h"

namespace {

constexpr siblingkit::ProcedureInfo kBrwRMU{"Dreno:BrwRMU", "Referencias de Multiples Relaciones"};

// Traces name the procedure from the moment the library is loaded.
const bool named = [] {
  runtime::NameProcedure(&dreno::BrwRMU, kBrwRMU.procedure);
  return true;
}();

}  // namespace

namespace dreno {

void BrwRMU() { siblingkit::RunLibraryProcedure(kBrwRMU); }

}  // namespace dreno

namespace padreno {

void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini) { siblingkit::TraceInit("PADRENO", errors, ini); }

void KILL() {
  siblingkit::TraceKill("PADRENO");
  siblingkit::LibraryProcedures().CloseAll();
}

}  // namespace padreno
