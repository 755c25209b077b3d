#include "tavrix/module/ModuleFrame.h"

#include "siblings/rq40/Rq40.h"

namespace tavrix {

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
}

}  // namespace tavrix
