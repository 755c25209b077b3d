#include "siblings/wupa/Wupa.h"

#include "siblings/kit/CallTrace.h"
#include "siblings/kit/ProcedureWindow.h"

namespace wupa {
namespace {

// BrwFMT is started with a stack of 2500 bytes: like every procedure here it
// keeps its window on the heap and its frames small.
constexpr siblingkit::ProcedureInfo kBrwFMTInfo{"wupa:BrwFMT", "Formatos Generales"};
constexpr siblingkit::ProcedureInfo kWinCreaFMTInfo{"wupa:WinCreaFMT", "Creacion de Formatos Patron"};

}  // namespace

constinit const runtime::NamedProcedure kBrwFMT{kBrwFMTInfo.procedure, &BrwFMT};
constinit const runtime::NamedProcedure kWinCreaFMT{kWinCreaFMTInfo.procedure, &WinCreaFMT};

void BrwFMT() { siblingkit::RunLibraryProcedure(kBrwFMTInfo); }
void WinCreaFMT() { siblingkit::RunLibraryProcedure(kWinCreaFMTInfo); }

void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini) { siblingkit::TraceInit("WUPA", errors, ini); }

void KILL() {
  siblingkit::TraceKill("WUPA");
  siblingkit::LibraryProcedures().CloseAll();
}

}  // namespace wupa
