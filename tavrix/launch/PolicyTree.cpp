// The policies tree: started at most once, through the suite's registry of
// running procedures, and woken when it already runs.

#include <algorithm>
#include <future>
#include <memory>
#include <mutex>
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

// Serialises the module's whole look-up, start and insertion of the policies
// tree: two windows choosing the entry at the same moment would otherwise
// both find no record and both start the tree. It is the module's own, so
// that the registry's lock is held only for the look-up and for the insertion,
// and never while the tree is started: the start calls the trace sinks, and
// no sink may run with the registry taken (it would stop every other thread
// that reads the registry, for as long as the sink takes).
std::mutex& PolicyLaunch() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

void TreeWindow::StartPolicyTree() {
  const auto key = state_.QPRC.PROCEDIMIENTO.View();
  if (!KeyEquals(key, kPolicyTreeKey) && !KeyEquals(key, kPolicyTreeKey34)) return;

  std::lock_guard whole_launch(PolicyLaunch());
  FindRunningProcedure();
  if (state_.NotRunning == 1) {
    // The tree begins only once its record is in the registry: a tree that
    // ended at once would otherwise take its record out before it was put
    // in, and the record left behind would block the tree for the session.
    // (A promise rather than a std::latch: MinGW's standard library waits on
    // an atomic through a pool of its own that can miss the wake.)
    std::promise<void> recorded;
    std::shared_future<void> in_registry = recorded.get_future().share();
    state_.LastThread = runtime::Start(
        gostu::kTreeApp.name,
        [in_registry] {
          in_registry.wait();
          gostu::kTreeApp.entry();
        },
        kProcedureStack);
    // A failed start leaves no record: a record with thread 0 would block the
    // policies tree for the rest of the session, and waking it would do
    // nothing.
    if (state_.LastThread != runtime::kNoThread) AddRunningProcedure();
    recorded.set_value();
  } else {
    WakeRunningProcedure();
  }
}

// The look-up and the read of the thread are one step under the registry's
// lock: the record stays in the shared buffer, where any other reader of the
// registry may leave its own next, and the thread woken is the one found.
void TreeWindow::FindRunningProcedure() {
  auto registry = rq40::GLO.QVARIA.Acquire();
  state_.NotRunning = 0;
  state_.RunningThread = runtime::kNoThread;
  registry->Sort(&rq40::QVARIARecord::NOMBRE);
  registry->Buffer().NOMBRE = state_.QPRC.TEXTO.Clipped();
  if (registry->GetByKey(&rq40::QVARIARecord::NOMBRE) != runtime::ErrorCode::None) {
    state_.NotRunning = 1;
    return;
  }
  state_.RunningThread = registry->Buffer().HILO;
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

void TreeWindow::WakeRunningProcedure() { runtime::Post(kComeForwardEvent, 0, state_.RunningThread); }

}  // namespace tavrix
