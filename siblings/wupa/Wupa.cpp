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

// Traces name the procedures from the moment the library is loaded.
const bool named = [] {
  runtime::NameProcedure(&BrwFMT, kBrwFMT.procedure);
  runtime::NameProcedure(&WinCreaFMT, kWinCreaFMT.procedure);
  return true;
}();

}  // namespace

void BrwFMT() { siblingkit::RunLibraryProcedure(kBrwFMT); }
void WinCreaFMT() { siblingkit::RunLibraryProcedure(kWinCreaFMT); }

void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini) { siblingkit::TraceInit("WUPA", errors, ini); }

void KILL() {
  siblingkit::TraceKill("WUPA");
  siblingkit::LibraryProcedures().CloseAll();
}

}  // namespace wupa
