#include <windows.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "apps/suite/PictureSession.h"
#include "apps/suite/win/Win32Modes.h"
#include "display/win32/Png.h"
#include "display/win32/Win32Display.h"
#include "display/win32/WindowPicture.h"
#include "display/win32/WindowView.h"

namespace suite {
namespace {

// A file name as the command line gave it: UTF-8, else the system's code page.
std::wstring FileName(const std::string& name) {
  for (UINT page : {UINT(CP_UTF8), UINT(CP_ACP)}) {
    const DWORD flags = page == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
    const int size = MultiByteToWideChar(page, flags, name.data(), static_cast<int>(name.size()), nullptr, 0);
    if (size <= 0) continue;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(page, flags, name.data(), static_cast<int>(name.size()), wide.data(), size);
    return wide;
  }
  return {};
}

std::string TakeWin32Picture(win32display::Win32Display& display, const std::vector<runtime::ThreadNumber>& trees,
                             const std::string& path) {
  // The windows are made and laid out now, from the snapshots of the end.
  display.Flush();
  win32display::PumpMessagesUntil([] { return false; }, std::chrono::milliseconds(100));
  win32display::WindowView* tree = NewestTreeView<win32display::WindowView>(display, trees);
  if (!tree) return "no tree window is open to take a picture of";
  const std::optional<win32display::Picture> picture = win32display::TakePicture(tree->Handle());
  if (!picture) return "no picture can be had of the tree window";
  // Encoded first and written here with every write checked, so that a
  // file that takes no bytes (a full disk) is seen.
  const std::string png = win32display::EncodePng(*picture);
  if (png.empty()) return "cannot encode the picture";
  FILE* file = _wfopen(FileName(path).c_str(), L"wb");
  if (!file) return "cannot write the picture to " + path;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) return "cannot write the picture to " + path;
  return {};
}

}  // namespace

int RunWin32Screenshot(const Settings& settings, std::ostream& out, std::ostream& err) {
  win32display::Win32Display display;
  const int code = RunPictureSession(
      settings, display,
      [&](const std::vector<runtime::ThreadNumber>& trees) {
        return TakeWin32Picture(display, trees, settings.screenshot);
      },
      out, err);
  display.Flush();
  return code;
}

}  // namespace suite
