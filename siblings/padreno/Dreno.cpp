/*
 * Publishes one procedure under its name and runs it through the shared kit; INIT and KILL trace
 * their calls.
 */
#include "siblings/padreno/Dreno.h"

#include "siblings/kit/CallTrace.h"
#include "siblings/kit/ProcedureWindow.h"

namespace {

constexpr siblingkit::ProcedureInfo kBrwRMUInfo{"Dreno:BrwRMU", "Referencias de Multiples Relaciones"};

}  // namespace

namespace dreno {

// constinit makes the compiler reject any initialiser that would have to run at load time.
constinit const runtime::NamedProcedure kBrwRMU{kBrwRMUInfo.procedure, &BrwRMU};

void BrwRMU() { siblingkit::RunLibraryProcedure(kBrwRMUInfo); }

}  // namespace dreno

namespace padreno {

void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini) { siblingkit::TraceInit("PADRENO", errors, ini); }

void KILL() {
  siblingkit::TraceKill("PADRENO");
  siblingkit::LibraryProcedures().CloseAll();
}

}  // namespace padreno
