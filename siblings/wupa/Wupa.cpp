#include "siblings/wupa/Wupa.h"

#include "runtime/thread/Thread.h"
#include "siblings/kit/CallTrace.h"
#include "siblings/kit/ProcedureWindow.h"

namespace wupa {
namespace {

// BrwFMT is started with a stack of 2500 bytes: like every procedure here it
// keeps its window on the heap and its frames small.
constexpr siblingkit::ProcedureInfo kBrwFMT{"wupa:BrwFMT", "Formatos Generales"};
constexpr siblingkit::ProcedureInfo kWinCreaFMT{"wupa:WinCreaFMT", "Creacion de Formatos Patron"};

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
  runtime::NameProcedure(&BrwFMT, kBrwFMT.procedure);
  runtime::NameProcedure(&WinCreaFMT, kWinCreaFMT.procedure);
  return true;
}();

}  // namespace

void BrwFMT() { Run(kBrwFMT); }
void WinCreaFMT() { Run(kWinCreaFMT); }

void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini) { siblingkit::TraceInit("WUPA", errors, ini); }

void KILL() {
  siblingkit::TraceKill("WUPA");
  Running().CloseAll();
}

}  // namespace wupa
