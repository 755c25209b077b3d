#pragma once
// Test help: the module's tree window on the Qt display, opened and ended as
// the suite's desktop opens and ends it, through the host kit: the suite's
// shared values, TreeApp on a new runtime thread, and at the end what is
// still open asked to close until every thread has ended. The host is also
// the one that the suite's frame is given.

#include "QtTestSupport.h"
#include "apps/host/Host.h"
#include "apps/host/LinkedModule.h"
#include "runtime/thread/Message.h"

namespace qttest {

// The user ANA of group ADM in application TAVRIX, every key granted, and the
// version that the security question shows.
inline hostkit::Settings ModuleSettings() {
  hostkit::Settings settings;
  settings.user = "ANA";
  settings.application = "TAVRIX";
  settings.group = "ADM";
  settings.suite_version = "2.1";
  return settings;
}

class ModuleTest : public QtDisplayTest {
 protected:
  ModuleTest() { module_host_.UseModule(hostkit::LinkedModule()); }

  void SetUp() override {
    QtDisplayTest::SetUp();
    // The suite's display on the desktop.
    runtime::SetDisplay(&display_);
    module_host_.ApplySettings();
    // Thread 1 hears from the trees; what earlier tests left is not ours.
    while (runtime::TryMessage()) {
    }
  }

  void TearDown() override {
    EXPECT_EQ(hostkit::Shutdown(kDeadline), hostkit::Ended::All);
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

  hostkit::Host module_host_{ModuleSettings()};
  runtime::ThreadNumber tree_thread_ = runtime::kNoThread;
};

}  // namespace qttest
