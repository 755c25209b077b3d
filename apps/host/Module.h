#pragma once
// The module's three entry points, and where the kit finds them: in
// libtavrix.so loaded with dlopen from beside the runtime's library
// (Host::LoadModule), as the suite loads its libraries, or in a program that
// links the module (LinkedModule.h). Plain data.

#include <string>

#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"
#include "tavrix/module/Export.h"

namespace hostkit {

using InitEntry = void(TAVRIX_CALL*)(classlib::ErrorClass*, classlib::INIClass*);
using KillEntry = void(TAVRIX_CALL*)();
using TreeAppEntry = void(TAVRIX_CALL*)();

struct ModuleEntries {
  InitEntry init = nullptr;
  KillEntry kill = nullptr;
  TreeAppEntry tree_app = nullptr;
};

// Where a program looks for the module: on Linux beside the runtime's library
// (runtime/base/LibraryFolder.h), on Windows in the program's own folder.
std::string ModulePath();

}  // namespace hostkit
