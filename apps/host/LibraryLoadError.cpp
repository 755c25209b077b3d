#if defined(_WIN32)

#include "apps/host/LibraryLoadError.h"

#include <windows.h>

#include <filesystem>
#include <optional>
#include <set>
#include <vector>

namespace hostkit {
namespace {

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
  return text;
}

// The system's text for `error`, in the user's language, without its line end.
std::string SystemText(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide = length > 0 && text ? std::wstring(text, length) : std::wstring();
  if (text) LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ')) wide.pop_back();
  return wide.empty() ? "error " + std::to_string(error) : Utf8(wide);
}

// The names of the DLLs that the file imports, read from its import table
// with the file mapped as an image that nothing runs of.
std::optional<std::vector<std::string>> Imports(const std::filesystem::path& file) {
  HMODULE mapped = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
  if (!mapped) return std::nullopt;
  // A module mapped so is marked in its handle's low bits.
  const auto* base = reinterpret_cast<const BYTE*>(reinterpret_cast<ULONG_PTR>(mapped) & ~ULONG_PTR{3});
  std::vector<std::string> names;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  if (dos->e_magic == IMAGE_DOS_SIGNATURE && nt->Signature == IMAGE_NT_SIGNATURE) {
    // The optional header of the file's own kind, 32 or 64 bits.
    const IMAGE_DATA_DIRECTORY* imports = nullptr;
    if (nt->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
      imports = &reinterpret_cast<const IMAGE_NT_HEADERS64*>(nt)->OptionalHeader.DataDirectory[1];
    } else if (nt->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
      imports = &reinterpret_cast<const IMAGE_NT_HEADERS32*>(nt)->OptionalHeader.DataDirectory[1];
    }
    if (imports && imports->VirtualAddress != 0) {
      for (const auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports->VirtualAddress);
           entry->Name != 0; ++entry) {
        names.emplace_back(reinterpret_cast<const char*>(base + entry->Name));
      }
    }
  }
  FreeLibrary(mapped);
  return names;
}

struct Missing {
  std::string name;       // the DLL not found
  std::string needed_by;  // the DLL that imports it
};

// The first DLL that `file` needs, itself or through the DLLs it needs,
// that is neither beside it nor among the system's, as the loader looks for
// them (LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS).
std::optional<Missing> FirstMissing(const std::filesystem::path& file, const std::filesystem::path& folder,
                                    std::set<std::string>& seen) {
  const std::optional<std::vector<std::string>> imports = Imports(file);
  if (!imports) return std::nullopt;
  for (const std::string& name : *imports) {
    std::string key = name;
    for (char& c : key) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (!seen.insert(key).second) continue;
    const std::filesystem::path beside = folder / name;
    std::error_code ignored;
    if (std::filesystem::exists(beside, ignored)) {
      if (auto deeper = FirstMissing(beside, folder, seen)) return deeper;
      continue;
    }
    const std::wstring wide = std::filesystem::path(name).wstring();
    if (GetModuleHandleW(wide.c_str())) continue;
    if (HMODULE system =
            LoadLibraryExW(wide.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_AS_DATAFILE)) {
      FreeLibrary(system);
      continue;
    }
    return Missing{name, Utf8(file.filename().wstring())};
  }
  return std::nullopt;
}

}  // namespace

std::string LibraryLoadError(const std::wstring& path, unsigned long error) {
  const std::string system = SystemText(error);
  if (error != ERROR_MOD_NOT_FOUND) return system;
  const std::filesystem::path file(path);
  std::error_code ignored;
  if (!std::filesystem::exists(file, ignored)) return system;
  std::set<std::string> seen;
  const std::optional<Missing> missing = FirstMissing(file, file.parent_path(), seen);
  if (!missing) return system;
  return missing->name + " is missing, which " + missing->needed_by +
         " needs (neither in the module's folder nor among the system's DLLs): " + system;
}

}  // namespace hostkit

#endif
