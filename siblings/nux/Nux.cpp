#include "siblings/nux/Nux.h"

#include <mutex>
#include <string>

#include "runtime/thread/Thread.h"
#include "siblings/kit/CallTrace.h"
#include "siblings/kit/ProcedureWindow.h"
#include "siblings/nux/HelpIndex.h"

namespace nux {
namespace {

constexpr siblingkit::ProcedureInfo kBrwTHY{"Nux:BrwTHY", "Registro"};
constexpr siblingkit::ProcedureInfo kTreeAyuda{"Nux:TreeAyuda", "Buscar Ayuda sobre..."};

struct LastIndexStore {
  std::mutex mutex;
  std::string index;  // guarded by mutex
};

LastIndexStore& TheLastIndex() {
  static LastIndexStore store;
  return store;
}

void Run(const siblingkit::ProcedureInfo& info, const char* text) {
  // The runtime's copy of the text lives only as long as the call; ours is
  // taken at once.
  const std::string parameter = text == nullptr ? std::string() : std::string(text);
  siblingkit::RunLibraryProcedure(info, parameter);
}

// Traces name the procedures from the moment the library is loaded.
const bool named = [] {
  runtime::NameProcedure(&BrwTHY, kBrwTHY.procedure);
  runtime::NameProcedure(&TreeAyuda, kTreeAyuda.procedure);
  return true;
}();

}  // namespace

void BrwTHY(const char* text) { Run(kBrwTHY, text); }
void TreeAyuda(const char* text) { Run(kTreeAyuda, text); }

void GenAyuda(std::string_view title, std::string_view procedure, runtime::QueueBase& menu) {
  if (runtime::Tracing()) {
    siblingkit::TraceCall("Nux:GenAyuda", {title, procedure, siblingkit::QueueArg(menu)});
  }
  std::string index = BuildHelpIndex(title, menu);
  LastIndexStore& last = TheLastIndex();
  std::lock_guard lock(last.mutex);
  last.index = std::move(index);
}

std::string LastIndex() {
  LastIndexStore& last = TheLastIndex();
  std::lock_guard lock(last.mutex);
  return last.index;
}

void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini) { siblingkit::TraceInit("NUX", errors, ini); }

void KILL() {
  siblingkit::TraceKill("NUX");
  siblingkit::LibraryProcedures().CloseAll();
}

}  // namespace nux
