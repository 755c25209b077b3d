// The policies tree: started at most once, through the suite's registry of
// running procedures, and woken when it already runs.

#include <algorithm>
#include <string_view>

#include "runtime/thread/Thread.h"
#include "siblings/gostu/Gostu.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/launch/KeyComparison.h"
#include "tavrix/launch/LaunchTexts.h"
#include "tavrix/treewindow/TreeWindow.h"

namespace tavrix {
namespace {

// QVARIA:PROCEDIMIENTO holds at most this much of the key.
constexpr std::size_t kRegisteredKeyLength = 60;

}  // namespace

void TreeWindow::StartPolicyTree() {
  const auto key = state_.QPRC.PROCEDIMIENTO.View();
  if (!KeyEquals(key, kPolicyTreeKey) && !KeyEquals(key, kPolicyTreeKey34)) return;

  // One lock from the look-up to the insertion: two windows choosing the
  // entry at the same moment would otherwise both find no record and both
  // start the tree. Start returns at once, so the lock is held only briefly.
  // The routines below take the same (recursive) lock again, so each is also
  // whole on its own. Trace sinks called by Start run on this thread, where
  // the recursive lock lets them read the registry too.
  const auto whole_launch = rq40::GLO.QVARIA.Acquire();
  FindRunningProcedure();
  if (state_.NotRunning == 1) {
    state_.LastThread = runtime::Start(gostu::TreeApp, kProcedureStack);
    // A failed start leaves no record: a record with thread 0 would block the
    // policies tree for the rest of the session, and waking it would do
    // nothing.
    if (state_.LastThread != runtime::kNoThread) AddRunningProcedure();
  } else {
    WakeRunningProcedure();
  }
}

void TreeWindow::FindRunningProcedure() {
  auto registry = rq40::GLO.QVARIA.Acquire();
  state_.NotRunning = 0;
  registry->Sort(&rq40::QVARIARecord::NOMBRE);
  registry->Buffer().NOMBRE = state_.QPRC.TEXTO.Clipped();
  if (registry->GetByKey(&rq40::QVARIARecord::NOMBRE) != runtime::ErrorCode::None) {
    state_.NotRunning = 1;
  }
}

void TreeWindow::AddRunningProcedure() {
  auto registry = rq40::GLO.QVARIA.Acquire();
  rq40::QVARIARecord& record = registry->Buffer();
  record.NOMBRE = state_.QPRC.TEXTO.Clipped();
  const std::string_view key = state_.QPRC.PROCEDIMIENTO.Clipped();
  record.PROCEDIMIENTO = key.substr(0, std::min(key.size(), kRegisteredKeyLength));
  record.HILO = state_.LastThread;
  record.VALOR = 1.0;
  registry->Add();
  registry->Sort(&rq40::QVARIARecord::HILO);
}

void TreeWindow::WakeRunningProcedure() {
  runtime::ThreadNumber thread = runtime::kNoThread;
  {
    auto registry = rq40::GLO.QVARIA.Acquire();
    thread = registry->Buffer().HILO;
  }
  runtime::Post(kComeForwardEvent, 0, thread);
}

}  // namespace tavrix
