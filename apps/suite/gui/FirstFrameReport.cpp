#include "apps/suite/gui/FirstFrameReport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include "display/qt/WindowView.h"

namespace suite {

bool FirstFrameWanted() {
  const char* value = std::getenv(kFirstFrameVariable);
  return value != nullptr && *value != '\0';
}

FirstFrameReport::FirstFrameReport() { QCoreApplication::instance()->installEventFilter(this); }

FirstFrameReport::~FirstFrameReport() { QCoreApplication::instance()->removeEventFilter(this); }

bool FirstFrameReport::eventFilter(QObject* watched, QEvent* event) {
  if (!seen_ && event->type() == QEvent::Paint && qobject_cast<qtdisplay::WindowView*>(watched) != nullptr) {
    seen_ = true;
    // The window's children paint in the same pass, after the window itself:
    // the frame is whole once control comes back to the event loop.
    QTimer::singleShot(0, this, &FirstFrameReport::Report);
  }
  return false;
}

void FirstFrameReport::Report() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::printf("first_frame_ns=%lld\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
  std::fflush(stdout);
  emit Painted();
}

}  // namespace suite
