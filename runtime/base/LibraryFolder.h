#pragma once
// The folder that holds the runtime's own library (libtavrt.so, tavrt.dll),
// found from the library itself. The project's other libraries stand beside
// it wherever the build or an installation put them: the module, the desktop
// display, the siblings (build/<preset>/lib in a build,
// /usr/lib/x86_64-linux-gnu/tavrix once installed from the Debian package,
// the program's own folder on Windows). Nothing here
// knows the build tree's paths. Any thread.

#include <filesystem>
#include <optional>
#include <string>

#include "runtime/base/Export.h"

namespace runtime {

// The folder, as an absolute path without links where the system can say
// so; nullopt with the reason in `why` (one line) when it cannot be known.
TAVRT_API std::optional<std::filesystem::path> LibraryFolder(std::string& why);

}  // namespace runtime
