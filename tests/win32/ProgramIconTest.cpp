// The icon the system shows for the suite's program file is its first icon
// group: the application's, tavrix.ico, image for image.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace win32test {
namespace {

std::uint16_t Get16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }
std::uint32_t Get32(const std::uint8_t* at) { return Get16(at) | (std::uint32_t{Get16(at + 2)} << 16); }

BOOL CALLBACK KeepFirst(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR first) {
  auto* kept = reinterpret_cast<std::wstring*>(first);
  *kept = IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : std::wstring(name);
  return FALSE;  // the first is enough
}

std::string Bytes(HMODULE module, LPCWSTR name, LPCWSTR type) {
  HRSRC found = FindResourceW(module, name, type);
  if (!found) return {};
  const void* data = LockResource(LoadResource(module, found));
  return std::string(static_cast<const char*>(data), SizeofResource(module, found));
}

TEST(ProgramIcon, TheSuitesFirstIconGroupIsTheApplicationsIcon) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::filesystem::path program = std::filesystem::path(self).parent_path() / "tavrix-suite.exe";
  HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr) << GetLastError();
  std::wstring first;
  EnumResourceNamesW(module, RT_GROUP_ICON, &KeepFirst, reinterpret_cast<LONG_PTR>(&first));
  EXPECT_EQ(first, L"#1");

  std::ifstream file(TAVRIX_APPLICATION_ICON_FILE, std::ios::binary);
  ASSERT_TRUE(file) << TAVRIX_APPLICATION_ICON_FILE;
  const std::string ico((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string group = Bytes(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
  ASSERT_GE(ico.size(), 6u);
  ASSERT_GE(group.size(), 6u);
  const auto* file_bytes = reinterpret_cast<const std::uint8_t*>(ico.data());
  const auto* group_bytes = reinterpret_cast<const std::uint8_t*>(group.data());
  const std::uint16_t count = Get16(file_bytes + 4);
  ASSERT_EQ(Get16(group_bytes + 4), count) << "as many images as the file";
  ASSERT_EQ(group.size(), 6u + 14u * count);
  // Each image of the group is the file's, in the file's order: a file entry
  // is 16 bytes (size, colours, planes, bits, length, offset), a group's 14
  // (the same up to the length, then the image's resource number).
  for (std::uint16_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const std::uint8_t* in_file = file_bytes + 6 + 16 * i;
    const std::uint8_t* in_group = group_bytes + 6 + 14 * i;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(in_file), 12),
              std::string(reinterpret_cast<const char*>(in_group), 12));
    const std::string image = Bytes(module, MAKEINTRESOURCEW(Get16(in_group + 12)), RT_ICON);
    EXPECT_EQ(image, ico.substr(Get32(in_file + 12), Get32(in_file + 8)));
  }
  FreeLibrary(module);
}

}  // namespace
}  // namespace win32test
