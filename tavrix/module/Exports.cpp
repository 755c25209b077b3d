#include "tavrix/module/Exports.h"

#include "tavrix/module/ModuleFrame.h"
#include "tavrix/module/ModuleServices.h"

namespace {

// Built on the first INIT or KILL; the runtime makes that thread-safe.
tavrix::ModuleFrame& Frame() {
  static tavrix::ModuleFrame frame(tavrix::services::ManagedSiblings(), tavrix::ModuleCurrentManagers());
  return frame;
}

}  // namespace

extern "C" void TAVRIX_CALL INIT(classlib::ErrorClass* errors, classlib::INIClass* ini) { Frame().Init(errors, ini); }

extern "C" void TAVRIX_CALL KILL() { Frame().Kill(); }
