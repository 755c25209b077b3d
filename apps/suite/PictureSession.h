#pragma once
// --screenshot, whatever display draws: the console session of the suite
// with a host that takes the picture when the console ends the suite (after
// the last command has settled and before KILL), of the tree window of the
// tree opened last that is still open. Each desktop brings the taking itself
// (apps/suite/gui/ScreenshotMode.cpp, apps/suite/win/ScreenshotMode.cpp).
// On the main thread, once.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "apps/suite/Settings.h"
#include "runtime/display/Display.h"
#include "runtime/thread/Thread.h"

namespace suite {

// Takes the picture and saves it at the settings' path; `trees` are the trees
// opened, oldest first. Returns what went wrong, empty when it was saved.
using TakePicture = std::function<std::string(const std::vector<runtime::ThreadNumber>& trees)>;

// Runs the session with its windows drawn by `screen` (installed here for the
// session, beside the console's own headless display). Returns the console's
// exit code, or kExitNoPicture when the session went well and the picture did
// not (said on `err`).
int RunPictureSession(const Settings& settings, runtime::Display& screen, TakePicture take, std::ostream& out,
                      std::ostream& err);

// The view of the tree window to take: of the tree opened last that is still
// open, the first window its thread opened (a window it opens later stands
// over it). nullptr when no tree is open.
template <class View, class Display>
View* NewestTreeView(const Display& display, const std::vector<runtime::ThreadNumber>& trees) {
  for (auto thread = trees.rbegin(); thread != trees.rend(); ++thread) {
    for (View* view : display.Views()) {
      if (view->Snapshot() && view->Snapshot()->thread == *thread) return view;
    }
  }
  return nullptr;
}

}  // namespace suite
