#include "runtime/base/LibraryFolder.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <system_error>

namespace runtime {
namespace {

// Any function of the runtime's library tells where that library is.
void Anchor() {}

}  // namespace

#if defined(_WIN32)

std::optional<std::filesystem::path> LibraryFolder(std::string& why) {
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
  return std::filesystem::path(own).parent_path();
}

#else

std::optional<std::filesystem::path> LibraryFolder(std::string& why) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&Anchor), &info) == 0 || info.dli_fname == nullptr) {
    why = "the runtime's own folder is unknown";
    return std::nullopt;
  }
  // The name the loader found the library by, which may be a link or, from
  // a relative library path, relative to the folder the program started in.
  std::error_code error;
  std::filesystem::path own = std::filesystem::canonical(info.dli_fname, error);
  if (error) own = std::filesystem::absolute(info.dli_fname, error);
  if (error) own = info.dli_fname;
  return own.parent_path();
}

#endif

}  // namespace runtime
