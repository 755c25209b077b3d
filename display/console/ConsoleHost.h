#pragma once
// What the console needs of the program that hosts it: the suite's main
// program starts tree windows and ends the module. Called on the console's
// thread only.

#include "runtime/thread/Thread.h"

namespace console {

class ConsoleHost {
 public:
  virtual ~ConsoleHost() = default;
  // Starts TreeApp on a new runtime thread and returns its number at once;
  // kNoThread when the thread could not be started.
  virtual runtime::ThreadNumber OpenTree() = 0;
  // Calls the module's KILL.
  virtual void Kill() = 0;
};

}  // namespace console
