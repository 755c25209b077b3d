// The launcher: what the current entry stands for, chosen by its module.

#include "runtime/thread/Thread.h"
#include "tavrix/launch/KeyComparison.h"
#include "tavrix/menu/MenuTexts.h"
#include "tavrix/module/Interface.h"
#include "tavrix/treewindow/TreeWindow.h"

namespace tavrix {

void TreeWindow::LaunchEntry() {
  state_.LastThread = runtime::kNoThread;
  const auto module = state_.QPRC.MODULO.View();
  if (KeyEquals(module, kModulePoliticas)) {
    StartPolicyTree();
  } else if (KeyEquals(module, kModuleAyuda)) {
    StartHelpProcedure();
  } else {
    StartMenuProcedure();
  }
  // Only a launch that started a thread hides the tree: a woken policies tree,
  // a help index generated in place or a key that matched nothing leave it up.
  if (state_.LastThread != runtime::kNoThread && state_.HideAfterLaunch == kHideAfterLaunch) {
    window_.SetHide(0, true);
    runtime::Notify(kTreeHiddenNotification, runtime::kMainThread, state_.LastThread);
  }
}

}  // namespace tavrix
