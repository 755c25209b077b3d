#include "runtime/display/DesktopLibrary.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <filesystem>

#include "runtime/base/LibraryFolder.h"

namespace runtime::detail {

#if defined(_WIN32)

std::optional<DesktopEntries> LoadDesktopLibrary(std::string& why) {
  const std::optional<std::filesystem::path> folder = LibraryFolder(why);
  if (!folder) return std::nullopt;
  const std::filesystem::path path = *folder / kDesktopLibrary;
  const std::u8string shown = path.u8string();
  const std::string where(shown.begin(), shown.end());
  // The library's own folder is searched for the DLLs it links (the runtime
  // and the compiler's), and no other folder but the system's.
  HMODULE library =
      LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (library == nullptr) {
    why = "cannot load the desktop display " + where + " (error " + std::to_string(GetLastError()) + ")";
    return std::nullopt;
  }
  DesktopEntries entries;
  entries.open =
      reinterpret_cast<OpenDesktopEntry>(reinterpret_cast<void*>(GetProcAddress(library, kOpenDesktopEntry)));
  entries.close =
      reinterpret_cast<CloseDesktopEntry>(reinterpret_cast<void*>(GetProcAddress(library, kCloseDesktopEntry)));
  if (entries.open == nullptr || entries.close == nullptr) {
    why = "the desktop display " + where + " does not export " + kOpenDesktopEntry + " and " + kCloseDesktopEntry;
    FreeLibrary(library);
    return std::nullopt;
  }
  // Kept for good: its GUI thread and its window procedures live as long as
  // the process.
  HMODULE pinned = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                     reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(entries.open)), &pinned);
  return entries;
}

#else

std::optional<DesktopEntries> LoadDesktopLibrary(std::string& why) {
  const std::optional<std::filesystem::path> folder = LibraryFolder(why);
  if (!folder) return std::nullopt;
  const std::string path = (*folder / kDesktopLibrary).string();
  // Kept for good (RTLD_NODELETE): its GUI thread lives as long as the process.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (library == nullptr) {
    const char* reason = dlerror();
    why = "cannot load the desktop display " + path + ": " + (reason != nullptr ? reason : "unknown reason");
    return std::nullopt;
  }
  DesktopEntries entries;
  entries.open = reinterpret_cast<OpenDesktopEntry>(dlsym(library, kOpenDesktopEntry));
  entries.close = reinterpret_cast<CloseDesktopEntry>(dlsym(library, kCloseDesktopEntry));
  if (entries.open == nullptr || entries.close == nullptr) {
    why = "the desktop display " + path + " does not export " + kOpenDesktopEntry + " and " + kCloseDesktopEntry;
    return std::nullopt;
  }
  return entries;
}

#endif

}  // namespace runtime::detail
