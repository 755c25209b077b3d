// tavrix-bench-plainqt: the reference side of the tree window's start. A
// plain Qt program that shows the tree window's widgets, writes
// "first_frame_ns=N" (the steady clock, CLOCK_MONOTONIC) on standard output
// once their first frame is painted, and ends.

#include <chrono>
#include <cstdio>

#include <QApplication>

#include "FirstPaint.h"
#include "PlainTreeWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  plainqt::PlainTreeWindow window;
  plainqt::FirstPaint first_paint([&window](QWidget* painted) { return painted == &window; });
  QObject::connect(&first_paint, &plainqt::FirstPaint::Painted, &app, [&app] {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("first_frame_ns=%lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
    app.quit();
  });
  window.show();
  return app.exec();
}
