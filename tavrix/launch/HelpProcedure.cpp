// The help commands of the help branch.

#include "runtime/thread/Thread.h"
#include "siblings/nux/Nux.h"
#include "tavrix/launch/KeyComparison.h"
#include "tavrix/launch/LaunchTexts.h"
#include "tavrix/treewindow/TreeWindow.h"

namespace tavrix {

void TreeWindow::StartHelpProcedure() {
  const auto key = state_.QPRC.PROCEDIMIENTO.View();
  if (KeyEquals(key, kHelpIndexKey)) {
    state_.LastThread = runtime::Start(nux::kBrwTHY, kProcedureStack, kHelpModuleNames);
  } else if (KeyEquals(key, kHelpTreeKey)) {
    state_.LastThread = runtime::Start(nux::kTreeAyuda, kProcedureStack, kHelpTreeName);
  } else if (KeyEquals(key, kHelpGenerateKey)) {
    // Called in place with the tree's own queue; the window waits for it and
    // LastThread keeps its 0, so the tree stays on the screen.
    nux::GenAyuda(kHelpGenerateTitle, kHelpTreeName, state_.QPRCQ);
  }
}

}  // namespace tavrix
