/*
 * Runs two text-taking procedures through the shared kit and keeps the help index built last. Both
 * entry points go through one helper, which gives the kit their name and title with a copy of the
 * text. GenAyuda works on its caller's thread and stores its result under a mutex, from where
 * LastIndex copies it.
 */
#include "siblings/nux/Nux.h"

#include <mutex>
#include <string>

#include "siblings/kit/CallTrace.h"
#include "siblings/kit/ProcedureWindow.h"
#include "siblings/nux/HelpIndex.h"

namespace nux {
namespace {

constexpr siblingkit::ProcedureInfo kBrwTHYInfo{"Nux:BrwTHY", "Registro"};
constexpr siblingkit::ProcedureInfo kTreeAyudaInfo{"Nux:TreeAyuda", "Buscar Ayuda sobre..."};

struct LastIndexStore {
  std::mutex mutex;
  std::string index;  // guarded by mutex
};

LastIndexStore& TheLastIndex() {
  static LastIndexStore store;
  return store;
}

// A null text becomes an empty parameter, since a std::string must not be built from null.
void Run(const siblingkit::ProcedureInfo& info, const char* text) {
  // The runtime's copy of the text lives only as long as the call; ours is
  // taken at once.
  const std::string parameter = text == nullptr ? std::string() : std::string(text);
  siblingkit::RunLibraryProcedure(info, parameter);
}

}  // namespace

constinit const runtime::NamedTextProcedure kBrwTHY{kBrwTHYInfo.procedure, &BrwTHY};
constinit const runtime::NamedTextProcedure kTreeAyuda{kTreeAyudaInfo.procedure, &TreeAyuda};

void BrwTHY(const char* text) { Run(kBrwTHYInfo, text); }
void TreeAyuda(const char* text) { Run(kTreeAyudaInfo, text); }

void GenAyuda(std::string_view title, std::string_view procedure, runtime::QueueBase& menu) {
  if (runtime::Tracing()) {
    siblingkit::TraceCall("Nux:GenAyuda", {title, procedure, siblingkit::QueueArg(menu)});
  }
  // Built before the lock is taken, so that LastIndex waits only for the move and not for the walk
  // through the queue.
  std::string index = BuildHelpIndex(title, menu);
  LastIndexStore& last = TheLastIndex();
  std::lock_guard lock(last.mutex);
  last.index = std::move(index);
}

std::string LastIndex() {
  LastIndexStore& last = TheLastIndex();
  std::lock_guard lock(last.mutex);
  // The copy is made before the lock is released.
  return last.index;
}

void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini) { siblingkit::TraceInit("NUX", errors, ini); }

void KILL() {
  siblingkit::TraceKill("NUX");
  siblingkit::LibraryProcedures().CloseAll();
}

}  // namespace nux
