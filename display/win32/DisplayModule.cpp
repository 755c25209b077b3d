#include "display/win32/DisplayModule.h"

namespace win32display {
namespace {

// A DLL's manifest for its own use has this resource number; a program's is 1.
constexpr WORD kLibraryManifest = 2;

// Made once for the process, and kept: every thread of the display uses it.
HANDLE LibraryContext() {
  static const HANDLE context = [] {
    HMODULE module = DisplayModule();
    if (module == GetModuleHandleW(nullptr)) return INVALID_HANDLE_VALUE;
    ACTCTXW description{};
    description.cbSize = sizeof description;
    description.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    description.hModule = module;
    description.lpResourceName = MAKEINTRESOURCEW(kLibraryManifest);
    return CreateActCtxW(&description);
  }();
  return context;
}

}  // namespace

HMODULE DisplayModule() {
  static const HMODULE module = [] {
    HMODULE found = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&DisplayModule), &found);
    return found != nullptr ? found : GetModuleHandleW(nullptr);
  }();
  return module;
}

ActivatedControls::ActivatedControls() {
  const HANDLE context = LibraryContext();
  if (context != INVALID_HANDLE_VALUE) active_ = ActivateActCtx(context, &cookie_) != FALSE;
}

ActivatedControls::~ActivatedControls() {
  if (active_) DeactivateActCtx(0, cookie_);
}

}  // namespace win32display
