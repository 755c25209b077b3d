#include "siblings/berko/Berko.h"

#include "runtime/thread/Thread.h"
#include "siblings/kit/CallTrace.h"
#include "siblings/kit/ProcedureWindow.h"

namespace berko {
namespace {

constexpr siblingkit::ProcedureInfo kBrwARH{"Berko:BrwARH", "Instalaci\xF3n de Archivos"};
constexpr siblingkit::ProcedureInfo kAdm070{"Adm070", "Companias de Acceso"};
constexpr siblingkit::ProcedureInfo kAdm010{"Adm010", "Administracion de Seguridad"};
constexpr siblingkit::ProcedureInfo kBrwVSV{"Berko:BrwVSV", "Variables Generales de Usuario"};
constexpr siblingkit::ProcedureInfo kBrwBAT{"Berko:BrwBAT", "Definidos por Usuario"};

siblingkit::RunningProcedures& Running() {
  // Never destroyed: a procedure's thread may still leave it while the
  // process exits.
  static auto& running = *new siblingkit::RunningProcedures;
  return running;
}

void Run(const siblingkit::ProcedureInfo& info) {
  siblingkit::RunProcedure(Running(), siblingkit::ProcedureContent(info));
}

// Traces name the procedures from the moment the library is loaded.
const bool named = [] {
  runtime::NameProcedure(&BrwARH, kBrwARH.procedure);
  runtime::NameProcedure(&Adm070, kAdm070.procedure);
  runtime::NameProcedure(&Adm010, kAdm010.procedure);
  runtime::NameProcedure(&BrwVSV, kBrwVSV.procedure);
  runtime::NameProcedure(&BrwBAT, kBrwBAT.procedure);
  return true;
}();

}  // namespace

void BrwARH() { Run(kBrwARH); }
void Adm070() { Run(kAdm070); }
void Adm010() { Run(kAdm010); }
void BrwVSV() { Run(kBrwVSV); }
void BrwBAT() { Run(kBrwBAT); }

void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini) { siblingkit::TraceInit("BERKO", errors, ini); }

void KILL() {
  siblingkit::TraceKill("BERKO");
  Running().CloseAll();
}

}  // namespace berko
