#include "runtime/display/DesktopLibrary.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <filesystem>
#include <system_error>

namespace runtime::detail {
namespace {

// Any function of the runtime's library tells where that library is.
void Anchor() {}

}  // namespace

#if defined(_WIN32)

std::optional<DesktopEntries> LoadDesktopLibrary(std::string& why) {
  HMODULE runtime = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(&Anchor), &runtime)) {
    why = "the runtime's own folder is unknown (error " + std::to_string(GetLastError()) + ")";
    return std::nullopt;
  }
  std::wstring own(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(runtime, own.data(), static_cast<DWORD>(own.size()));
    if (length == 0) {
      why = "the runtime's own folder is unknown (error " + std::to_string(GetLastError()) + ")";
      return std::nullopt;
    }
    if (length < own.size()) {
      own.resize(length);
      break;
    }
    own.resize(own.size() * 2);
  }
  const std::filesystem::path path = std::filesystem::path(own).parent_path() / kDesktopLibrary;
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
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&Anchor), &info) == 0 || info.dli_fname == nullptr) {
    why = "the runtime's own folder is unknown";
    return std::nullopt;
  }
  std::error_code error;
  std::filesystem::path own = std::filesystem::canonical(info.dli_fname, error);
  if (error) own = info.dli_fname;
  const std::string path = (own.parent_path() / kDesktopLibrary).string();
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
