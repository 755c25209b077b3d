#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "apps/host/Host.h"
#include "apps/suite/ConsoleMode.h"
#include "apps/suite/Exit.h"
#include "apps/suite/gui/TeeDisplay.h"
#include "apps/suite/win/Win32Modes.h"
#include "display/win32/Png.h"
#include "display/win32/Win32Display.h"
#include "display/win32/WindowPicture.h"
#include "display/win32/WindowView.h"
#include "runtime/display/HeadlessDisplay.h"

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

// The console's host, which takes the picture when the console ends the
// suite: after the last command has settled and before KILL.
class PictureHost final : public hostkit::TreeHost {
 public:
  PictureHost(hostkit::Host& host, win32display::Win32Display& display, std::string path)
      : host_(host), display_(display), path_(std::move(path)) {}

  runtime::ThreadNumber OpenTree() override {
    const runtime::ThreadNumber thread = host_.OpenTree();
    if (thread != runtime::kNoThread) trees_.push_back(thread);
    return thread;
  }

  void Kill() override {
    if (!taken_) {
      taken_ = true;
      error_ = TakePicture();
    }
    host_.Kill();
  }

  // Empty when the picture was saved.
  const std::string& Error() const { return error_; }

 private:
  std::string TakePicture() {
    // The windows are made and laid out now, from the snapshots of the end.
    display_.Flush();
    win32display::PumpMessagesUntil([] { return false; }, std::chrono::milliseconds(100));
    win32display::WindowView* tree = TreeView();
    if (!tree) return "no tree window is open to take a picture of";
    const std::optional<win32display::Picture> picture = win32display::TakePicture(tree->Handle());
    if (!picture) return "the screen gave no picture of the tree window";
    // Encoded first and written here with every write checked, so that a
    // file that takes no bytes (a full disk) is seen.
    const std::string png = win32display::EncodePng(*picture);
    if (png.empty()) return "cannot encode the picture";
    FILE* file = _wfopen(FileName(path_).c_str(), L"wb");
    if (!file) return "cannot write the picture to " + path_;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) return "cannot write the picture to " + path_;
    return {};
  }

  // The tree window of the tree opened last that is still open: the first
  // window its thread opened (a window it opens later stands over it).
  win32display::WindowView* TreeView() const {
    for (auto thread = trees_.rbegin(); thread != trees_.rend(); ++thread) {
      for (win32display::WindowView* view : display_.Views()) {
        if (view->Snapshot() && view->Snapshot()->thread == *thread) return view;
      }
    }
    return nullptr;
  }

  hostkit::Host& host_;
  win32display::Win32Display& display_;
  std::string path_;
  std::vector<runtime::ThreadNumber> trees_;
  bool taken_ = false;
  std::string error_;
};

}  // namespace

int RunWin32Screenshot(const Settings& settings, std::ostream& out, std::ostream& err) {
  win32display::Win32Display display;
  runtime::HeadlessDisplay headless;
  TeeDisplay both(display, headless);
  runtime::SetDisplay(&both);

  int code = 0;
  hostkit::Ended ended = hostkit::Ended::All;
  {
    hostkit::Host host(settings);
    PictureHost pictures(host, display, settings.screenshot);
    const std::unique_ptr<console::LineSource> input = StandardInput(settings);
    code = RunConsoleSession(host, pictures, headless, settings, *input, out, err, ended);
    if (code == 0 && !pictures.Error().empty()) {
      err << "tavrix-suite: " << pictures.Error() << '\n';
      code = kExitNoPicture;
    }
  }
  if (ended == hostkit::Ended::NotAll) {
    LeaveWithThreadsRunning(err, out);
  }
  runtime::SetDisplay(nullptr);
  display.Flush();
  return code;
}

}  // namespace suite
