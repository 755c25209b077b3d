#include "siblings/gostu/Gostu.h"

#include <cstring>

#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "siblings/kit/CallTrace.h"
#include "siblings/kit/ProcedureWindow.h"
#include "siblings/rq40/Rq40.h"

namespace gostu {
namespace {

constexpr siblingkit::ProcedureInfo kTreeAppInfo{"Gostu:TreeApp", "Politicas"};
constexpr const char* kHideText = "&Ocultar";
constexpr std::size_t kHideButton = 0;

void TakeEvent(siblingkit::SmallWindow& small) {
  runtime::Window& window = small.Window();
  if (window.Event() == kComeForward) {
    window.SetHide(0, false);
    window.SetAttribute(0, kBroughtForward, 1);
  } else if (window.Event() == runtime::event::kAccepted && window.Accepted() == small.ButtonControl(kHideButton)) {
    window.SetHide(0, true);
  }
}

// Takes this thread's records out of the registry, so that the policies tree
// can be started again. The shared record buffer is left as it was: another
// thread may be about to read HILO from it.
void RemoveOwnRecords() {
  const std::int32_t me = runtime::ThisThread();
  rq40::Registry::Lock registry = rq40::GLO.QVARIA.Acquire();
  const rq40::QVARIARecord saved = registry->Buffer();
  for (std::size_t position = registry->Records(); position >= 1; --position) {
    rq40::QVARIARecord record;
    std::memcpy(&record, registry->RecordBytes(position), sizeof record);
    if (record.HILO != me) continue;
    registry->Get(position);
    registry->Delete();
  }
  registry->Buffer() = saved;
}

}  // namespace

constinit const runtime::NamedProcedure kTreeApp{kTreeAppInfo.procedure, &TreeApp};

void TreeApp() {
  // However the tree ends, even by an exception, its record goes: a record
  // left behind would name a thread that no longer runs and keep the tree
  // from ever being started again.
  struct LeaveRegistry {
    ~LeaveRegistry() { RemoveOwnRecords(); }
  } leave_registry;
  siblingkit::RunProcedure(siblingkit::LibraryProcedures(),
                           siblingkit::ProcedureContent(kTreeAppInfo, std::nullopt, {kHideText}), TakeEvent);
}

void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini) { siblingkit::TraceInit("GOSTU", errors, ini); }

void KILL() {
  siblingkit::TraceKill("GOSTU");
  siblingkit::LibraryProcedures().CloseAll();
}

}  // namespace gostu
