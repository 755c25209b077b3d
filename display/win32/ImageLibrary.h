#pragma once
// The images that windows name ("expandir.ico", "mano.cur"): looked up in
// the folders added here first, then among the module's images built into the
// program as resources (numbered, display/win32/CMakeLists.txt). The system
// reads the files, a cursor with its hot spot. Loaded once and kept until the
// library goes. GUI thread.

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace win32display {

// The application's icon: the program file's, and every window's that names
// none (or one that is not found).
inline constexpr char kApplicationIcon[] = "tavrix.ico";

class ImageLibrary {
 public:
  ImageLibrary() = default;
  ~ImageLibrary();
  ImageLibrary(const ImageLibrary&) = delete;
  ImageLibrary& operator=(const ImageLibrary&) = delete;

  // Searched before the built-in images, in the order added.
  void AddFolder(std::wstring folder);

  // The icon at the file's own size; nullptr when the name is not found.
  HICON Icon(const std::string& name);
  // The icon at `size` pixels, for a window's big and small icons.
  HICON IconSized(const std::string& name, int size);
  // The icon at its file's own size on a screen of 96 dots per inch, grown
  // with a screen of `dpi` as the text grows (a 20-pixel picture is 25
  // pixels at 120 and 30 at 144), its sides in their own proportion.
  HICON IconAt(const std::string& name, int dpi);
  // The cursor with its hot spot; nullptr when not found.
  HCURSOR Cursor(const std::string& name);

 private:
  HANDLE Load(const std::string& name, UINT type, int width, int height);

  std::vector<std::wstring> folders_;
  std::map<std::wstring, HANDLE> loaded_;  // by type, size and lower-case name
};

}  // namespace win32display
