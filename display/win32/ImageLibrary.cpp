#include "display/win32/ImageLibrary.h"

#include <cwctype>

#include "display/win32/DisplayModule.h"
#include "display/win32/Text.h"

namespace win32display {

ImageLibrary::~ImageLibrary() {
  for (const auto& [key, image] : loaded_) {
    if (!image) continue;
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

HANDLE ImageLibrary::Load(const std::string& name, UINT type, int size) {
  if (name.empty()) return nullptr;
  std::wstring lower = Wide(name);
  for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
  const std::wstring key = (type == IMAGE_CURSOR ? L"c" : L"i") + std::to_wstring(size) + L":" + lower;
  if (const auto found = loaded_.find(key); found != loaded_.end()) return found->second;

  HANDLE image = nullptr;
  // The file system answers in any letter case.
  for (const std::wstring& folder : folders_) {
    const std::wstring path = folder + L"\\" + Wide(name);
    image = LoadImageW(nullptr, path.c_str(), type, size, size, LR_LOADFROMFILE);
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
    for (const Numbered& resource : kResources) {
      if (lower == resource.name)
        image = LoadImageW(DisplayModule(), MAKEINTRESOURCEW(resource.number), type, size, size, 0);
    }
  }
  loaded_[key] = image;
  return image;
}

HICON ImageLibrary::Icon(const std::string& name) { return static_cast<HICON>(Load(name, IMAGE_ICON, 0)); }

HICON ImageLibrary::IconSized(const std::string& name, int size) {
  return static_cast<HICON>(Load(name, IMAGE_ICON, size));
}

HCURSOR ImageLibrary::Cursor(const std::string& name) { return static_cast<HCURSOR>(Load(name, IMAGE_CURSOR, 0)); }

}  // namespace win32display
