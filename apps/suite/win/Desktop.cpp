#include "apps/suite/win/Desktop.h"

#include "display/win32/ImageLibrary.h"
#include "display/win32/Win32Display.h"

namespace suitewin {

hostkit::Ended RunDesktop(hostkit::Host& host, const std::function<void()>& threads_left,
                          const std::function<void(FrameWindow&)>& started, HANDLE end) {
  win32display::Win32Display display;
  runtime::SetDisplay(&display);
  hostkit::Ended ended = hostkit::Ended::All;
  {
    host.Init();
    FrameWindow frame(host, display.Images().Icon(win32display::kApplicationIcon));
    if (started) {
      ShowWindow(frame.Handle(), SW_SHOW);
      started(frame);
    }
    frame.Run(end);
    host.Kill();
    // What the trees and the procedures still show closes now, and the boxes
    // over them go unanswered (as closed); the display follows them while
    // the threads end.
    ended = hostkit::Shutdown(hostkit::kShutdownDeadline);
  }
  if (ended == hostkit::Ended::NotAll && threads_left) threads_left();
  runtime::SetDisplay(nullptr);
  display.Flush();
  return ended;
}

}  // namespace suitewin
