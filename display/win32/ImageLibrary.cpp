/*
 * Finds icons and cursors by name, first in the added folders in their order, then among the
 * module's resources, and keeps each result by type, size and lower-case name. The handles belong
 * to the library and are destroyed with it, so callers must not destroy them or use them
 * afterwards.
 */
#include "display/win32/ImageLibrary.h"

#include <cwctype>

#include "display/win32/DisplayModule.h"
#include "display/win32/Text.h"

namespace win32display {

ImageLibrary::~ImageLibrary() {
  for (const auto& [key, image] : loaded_) {
    if (!image) continue;
    // The key's first letter, set in Load, tells which call frees the handle.
    if (key[0] == L'c') {
      DestroyCursor(static_cast<HCURSOR>(image));
    } else {
      DestroyIcon(static_cast<HICON>(image));
    }
  }
}

void ImageLibrary::AddFolder(std::wstring folder) {
  folders_.push_back(std::move(folder));
  // A folder added later may hold a nearer copy; what was handed out stays valid.
  for (auto it = loaded_.begin(); it != loaded_.end();) it = it->second ? std::next(it) : loaded_.erase(it);
}

HANDLE ImageLibrary::Load(const std::string& name, UINT type, int width, int height) {
  if (name.empty()) return nullptr;
  std::wstring lower = Wide(name);
  for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
  // An icon "Save.ico" at 32 by 32 has the key "i32x32:save.ico"; 0 by 0 stands for the picture's
  // own size.
  const std::wstring key =
      (type == IMAGE_CURSOR ? L"c" : L"i") + std::to_wstring(width) + L"x" + std::to_wstring(height) + L":" + lower;
  if (const auto found = loaded_.find(key); found != loaded_.end()) return found->second;

  HANDLE image = nullptr;
  // The file system answers in any letter case.
  for (const std::wstring& folder : folders_) {
    const std::wstring path = folder + L"\\" + Wide(name);
    image = LoadImageW(nullptr, path.c_str(), type, width, height, LR_LOADFROMFILE);
    if (image) break;
  }
  if (!image) {
    struct Numbered {
      const wchar_t* name;
      WORD number;
    };
    static constexpr Numbered kResources[] = {
#include "ModuleImages.inc"
    };
    // Compared with the lowered name, so a table entry with a capital letter would not match.
    for (const Numbered& resource : kResources) {
      if (lower == resource.name)
        image = LoadImageW(DisplayModule(), MAKEINTRESOURCEW(resource.number), type, width, height, 0);
    }
  }
  // A failure is kept as null too, so a missing picture is searched for once until AddFolder drops
  // it.
  loaded_[key] = image;
  return image;
}

HICON ImageLibrary::Icon(const std::string& name) { return static_cast<HICON>(Load(name, IMAGE_ICON, 0, 0)); }

HICON ImageLibrary::IconSized(const std::string& name, int size) {
  return static_cast<HICON>(Load(name, IMAGE_ICON, size, size));
}

// At 144 dots per inch a 16 by 16 icon is loaded at 24 by 24 (16 * 144 / 96).
HICON ImageLibrary::IconAt(const std::string& name, int dpi) {
  HICON own = Icon(name);
  if (!own || dpi <= 0 || dpi == USER_DEFAULT_SCREEN_DPI) return own;
  ICONINFO info{};
  if (!GetIconInfo(own, &info)) return own;
  BITMAP bits{};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bits, &bits);
  // A picture without colours holds its mask twice, one above the other.
  const int height = info.hbmColor ? bits.bmHeight : bits.bmHeight / 2;
  // GetIconInfo made these bitmaps as copies for the caller, who must delete them.
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  HICON grown = static_cast<HICON>(Load(name, IMAGE_ICON, MulDiv(bits.bmWidth, dpi, USER_DEFAULT_SCREEN_DPI),
                                        MulDiv(height, dpi, USER_DEFAULT_SCREEN_DPI)));
  return grown ? grown : own;
}

HCURSOR ImageLibrary::Cursor(const std::string& name) { return static_cast<HCURSOR>(Load(name, IMAGE_CURSOR, 0, 0)); }

}  // namespace win32display
