#include "tavrix/module/ModuleFrame.h"

#include <chrono>

#include "runtime/display/Display.h"
#include "siblings/rq40/Rq40.h"

namespace tavrix {
namespace {

// How long KILL waits for the windows of the runtime's own desktop to close.
constexpr std::chrono::seconds kDesktopEndDeadline(10);

}  // namespace

void ModuleFrame::Init(classlib::ErrorClass* errors, classlib::INIClass* ini) {
  if (initialised_.exchange(true)) return;
  // A null argument leaves the module's own manager of that kind current.
  if (errors != nullptr) managers_.SetErrors(errors);
  if (ini != nullptr) managers_.SetIni(ini);
  // Only the calling thread's managers: every thread has its own set.
  classlib::ErrorClass* current = managers_.Errors();
  for (classlib::FileManager& file : rq40::FileManagers()) file.SetErrors(current);
  // The siblings get what INIT was given, nulls included.
  for (const services::SiblingLibrary& sibling : siblings_) sibling.init(errors, ini);
}

void ModuleFrame::Kill() {
  if (ended_.exchange(true)) return;
  for (const services::SiblingLibrary& sibling : siblings_) sibling.kill();
  // Where the runtime showed the windows itself (a program that installed no
  // display), they end with the module, and so does the desktop's GUI
  // thread; a host with a display of its own ends its windows itself.
  runtime::EndDesktop(kDesktopEndDeadline);
}

}  // namespace tavrix
