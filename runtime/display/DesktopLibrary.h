#pragma once
// Loading the desktop display library (DesktopPlugin.h): from the folder of
// the runtime's own library, by its full path, never from the current folder
// or a search path, and kept loaded for the life of the process.

#include <optional>
#include <string>

#include "runtime/display/DesktopPlugin.h"

namespace runtime::detail {

struct DesktopEntries {
  OpenDesktopEntry open = nullptr;
  CloseDesktopEntry close = nullptr;
};

// The library's entries; nullopt with `why` (one line) when it cannot be loaded.
std::optional<DesktopEntries> LoadDesktopLibrary(std::string& why);

}  // namespace runtime::detail
