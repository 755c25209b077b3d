#include "siblings/padreno/Dreno.h"

#include "runtime/thread/Thread.h"
#include "siblings/kit/CallTrace.h"
#include "siblings/kit/ProcedureWindow.h"

namespace {

constexpr siblingkit::ProcedureInfo kBrwRMU{"Dreno:BrwRMU", "Referencias de Multiples Relaciones"};

siblingkit::RunningProcedures& Running() {
  // Never destroyed: a procedure's thread may still leave it while the
  // process exits.
  static auto& running = *new siblingkit::RunningProcedures;
  return running;
}

// Traces name the procedure from the moment the library is loaded.
const bool named = [] {
  runtime::NameProcedure(&dreno::BrwRMU, kBrwRMU.procedure);
  return true;
}();

}  // namespace

namespace dreno {

void BrwRMU() { siblingkit::RunProcedure(Running(), siblingkit::ProcedureContent(kBrwRMU)); }

}  // namespace dreno

namespace padreno {

void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini) { siblingkit::TraceInit("PADRENO", errors, ini); }

void KILL() {
  siblingkit::TraceKill("PADRENO");
  Running().CloseAll();
}

}  // namespace padreno
