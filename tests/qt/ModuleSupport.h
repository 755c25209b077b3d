#pragma once
// Test help: the module's tree window on the Qt display, opened as the suite
// opens it (TreeApp on a new runtime thread with the suite's shared values),
// and a host for the suite's frame that does the same.

#include <string>

#include "QtTestSupport.h"
#include "display/console/ConsoleHost.h"
#include "runtime/thread/Message.h"
#include "runtime/window/Events.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/module/Exports.h"

namespace qttest {

inline constexpr std::size_t kTreeStack = 25000;

// Starts TreeApp as the suite's host does.
class ModuleHost final : public console::ConsoleHost {
 public:
  runtime::ThreadNumber OpenTree() override { return runtime::Start("TavRIX:TreeApp", [] { ::TreeApp(); }, kTreeStack); }
  void Kill() override {}
};

class ModuleTest : public QtDisplayTest {
 protected:
  void SetUp() override {
    QtDisplayTest::SetUp();
    rq40::KVB.USUARIO = "ANA";
    rq40::KVB.APLICACION = "TAVRIX";
    rq40::KVB.GRUPO = "ADM";
    rq40::KVB.PROCESO = "";
    rq40::KVB.OCULTAARBOL = "";
    rq40::KVB.CNFOPCION = "2.1";
    rq40::GLO.BOTON = "";
    kvb40::Configure(kvb40::Answers{});
    // Thread 1 hears from the trees; what earlier tests left is not ours.
    while (runtime::TryMessage()) {
    }
  }

  void TearDown() override {
    // Closed as the suite closes them at its end: a close request to each thread.
    for (runtime::ThreadNumber thread : runtime::LiveThreads()) runtime::Post(runtime::event::kCloseWindow, 0, thread);
    EXPECT_TRUE(runtime::WaitAllEnded(kDeadline));
    Settle();
    while (runtime::TryMessage()) {
    }
    runtime::SetDisplay(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Opens a tree window and returns its view once it is on the screen.
  qtdisplay::WindowView& OpenModuleTree() {
    tree_thread_ = module_host_.OpenTree();
    EXPECT_NE(tree_thread_, runtime::kNoThread);
    Settle();
    qtdisplay::WindowView* view = ViewOf(tree_thread_);
    if (!view) {
      ADD_FAILURE() << "the tree window is not on the screen";
      std::abort();
    }
    return *view;
  }

  // The first window a thread opened that is still open.
  qtdisplay::WindowView* ViewOf(runtime::ThreadNumber thread) {
    for (qtdisplay::WindowView* view : display_.Views()) {
      if (view->Snapshot() && view->Snapshot()->thread == thread) return view;
    }
    return nullptr;
  }

  ModuleHost module_host_;
  runtime::ThreadNumber tree_thread_ = runtime::kNoThread;
};

}  // namespace qttest
