#pragma once
// A seam for tests around the two base operations whose levels TreeWindow
// hands back unchanged: WindowManager's Init and Kill. While a
// seam is installed, every tree window of the process calls it in their place;
// the seam gets the base operation and returns the level TreeWindow is to see,
// so a test can make the base fail or watch what reaches it. Without a seam
// the base operations are called directly.
//
// Install and remove from any thread; the seam is called on the windows'
// threads, must be thread-safe and must stay alive until every tree window
// that ran while it was installed has closed.

#include <functional>

#include "classlib/Level.h"

namespace tavrix {

class BaseOperationSeam {
 public:
  virtual ~BaseOperationSeam() = default;
  virtual classlib::Level Init(const std::function<classlib::Level()>& base) { return base(); }
  virtual classlib::Level Kill(const std::function<classlib::Level()>& base) { return base(); }
};

// nullptr removes the seam.
void InstallBaseOperationSeam(BaseOperationSeam* seam);
BaseOperationSeam* InstalledBaseOperationSeam();

}  // namespace tavrix
