#pragma once
// What the suite's faces need of the program that hosts the module: the tree
// console and the frame window start tree windows and end the module through
// it. The kit's Host is one; a mode that does more around them wraps it.
// Called on the host's main thread only.

#include "runtime/thread/Thread.h"

namespace hostkit {

class TreeHost {
 public:
  virtual ~TreeHost() = default;
  // Starts TreeApp on a new runtime thread and returns its number at once;
  // kNoThread when the thread could not be started.
  virtual runtime::ThreadNumber OpenTree() = 0;
  // Calls the module's KILL.
  virtual void Kill() = 0;
};

}  // namespace hostkit
