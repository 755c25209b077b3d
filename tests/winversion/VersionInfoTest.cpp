// What a person sees of the build's files under Properties, Details: every
// program and DLL of ours carries the project's version, the product's name,
// what the file is and the copyright, read here through the system's own
// functions as the shell reads them. And what the suite's manifest tells the
// system: the Windows versions it was written for and its DPI awareness.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

std::filesystem::path OwnFolder() {
  std::wstring path(MAX_PATH, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  return std::filesystem::path(path).parent_path();
}

std::string Utf8(const std::wstring& text) {
  const std::u8string utf8 = std::filesystem::path(text).u8string();
  return std::string(utf8.begin(), utf8.end());
}

struct VersionInfo {
  VS_FIXEDFILEINFO fixed{};
  std::string product_name, product_version, file_version, description, copyright, original_filename;
};

std::optional<VersionInfo> ReadVersionInfo(const std::filesystem::path& file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<BYTE> data(size);
  if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return std::nullopt;
  VersionInfo info;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) return std::nullopt;
  info.fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
  // The strings of the first language and code page the file names.
  if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &value, &length) || length < 4) return std::nullopt;
  const WORD* translation = static_cast<const WORD*>(value);
  wchar_t block[64];
  std::swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
  const auto string = [&](const wchar_t* name) {
    void* text = nullptr;
    UINT characters = 0;
    if (!VerQueryValueW(data.data(), (std::wstring(block) + name).c_str(), &text, &characters) || characters == 0) {
      return std::string();
    }
    return Utf8(static_cast<const wchar_t*>(text));
  };
  info.product_name = string(L"ProductName");
  info.product_version = string(L"ProductVersion");
  info.file_version = string(L"FileVersion");
  info.description = string(L"FileDescription");
  info.copyright = string(L"LegalCopyright");
  info.original_filename = string(L"OriginalFilename");
  return info;
}

// Ours: every program and DLL of bin/ and of the tests' folders beside it,
// but the MinGW runtime's DLLs (libstdc++-6.dll and the like) and the
// stranger's DLL that the tests plant.
std::vector<std::filesystem::path> OurFiles() {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path bin = OwnFolder();
  for (const std::filesystem::path& folder : {bin, bin / "testing", bin.parent_path() / "lib" / "testing"}) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".exe" && extension != ".dll")) continue;
      if (name.rfind("lib", 0) == 0 && name.find('-') != std::string::npos) continue;
      files.push_back(entry.path());
    }
  }
  return files;
}

TEST(VersionInfo, EveryProgramAndDllOfOursCarriesTheProjectsVersion) {
  const std::string version = TAVRIX_EXPECTED_VERSION;
  unsigned major = 0, minor = 0, patch = 0;
  ASSERT_EQ(std::sscanf(version.c_str(), "%u.%u.%u", &major, &minor, &patch), 3) << version;
  std::set<std::string> seen;
  for (const std::filesystem::path& file : OurFiles()) {
    SCOPED_TRACE(file.string());
    const std::string name = file.filename().string();
    seen.insert(name);
    const std::optional<VersionInfo> info = ReadVersionInfo(file);
    ASSERT_TRUE(info.has_value()) << "no version information";
    EXPECT_EQ(info->fixed.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(info->fixed.dwFileVersionMS, (major << 16) | minor);
    EXPECT_EQ(info->fixed.dwFileVersionLS, patch << 16);
    EXPECT_EQ(info->fixed.dwProductVersionMS, (major << 16) | minor);
    EXPECT_EQ(info->fixed.dwProductVersionLS, patch << 16);
    EXPECT_EQ(info->fixed.dwFileType, file.extension() == ".exe" ? DWORD{VFT_APP} : DWORD{VFT_DLL});
    EXPECT_EQ(info->product_name, "TAVRIX");
    EXPECT_EQ(info->product_version, version);
    EXPECT_EQ(info->file_version, version);
    EXPECT_EQ(info->copyright, TAVRIX_EXPECTED_COPYRIGHT);
    EXPECT_EQ(info->original_filename, name);
    EXPECT_EQ(info->description.rfind("TAVRIX ", 0), 0u) << info->description;
  }
  // The files a person installs are among them, so that an empty folder
  // never passes.
  for (const char* product :
       {"tavrix-suite.exe", "tavrt.dll", "tavos.dll", "tavcl.dll", "rq40.dll", "kvb40.dll", "berko.dll", "wupa.dll",
        "zept9.dll", "padreno.dll", "gostu.dll", "nux.dll", "tavrix.dll", "tavdesk.dll"}) {
    EXPECT_TRUE(seen.count(product)) << product << " was not found beside the test";
  }
}

// The program's manifest (resource 1 of type RT_MANIFEST), as the system
// reads it when the program starts.
std::string ManifestOf(const std::filesystem::path& program) {
  HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return "";
  std::string text;
  if (HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    if (HGLOBAL loaded = LoadResource(module, resource)) {
      text.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, resource));
    }
  }
  FreeLibrary(module);
  return text;
}

TEST(VersionInfo, TheSuitesManifestNamesWindows10AndItsDpiAwareness) {
  const std::string manifest = ManifestOf(OwnFolder() / "tavrix-suite.exe");
  ASSERT_FALSE(manifest.empty()) << "tavrix-suite.exe has no manifest";
  // Windows 10 and 11 share one identifier.
  EXPECT_NE(manifest.find(R"(<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>)"), std::string::npos)
      << manifest;
  EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find(">system</dpiAwareness>"), std::string::npos) << manifest;
  // Still the common controls of version 6.
  EXPECT_NE(manifest.find(R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"), std::string::npos)
      << manifest;
}

}  // namespace
