#include "apps/suite/gui/GuiMode.h"

#include <cstdlib>
#include <iostream>
#include <optional>

#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>

#include "apps/host/Host.h"
#include "apps/suite/Exit.h"
#include "apps/suite/Signals.h"
#include "apps/suite/gui/FirstFrameReport.h"
#include "apps/suite/gui/FrameWindow.h"
#include "display/qt/ImageLibrary.h"
#include "display/qt/QtDisplay.h"

namespace suite {
namespace {

constexpr char kApplicationIcon[] = "tavrix.ico";

}  // namespace

int RunGui(const Settings& settings, int& argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("TAVRIX"));
  app.setQuitOnLastWindowClosed(false);  // the frame ends the suite, not the trees
  qtdisplay::QtDisplay display;
  app.setWindowIcon(display.Images().Icon(kApplicationIcon));
  runtime::SetDisplay(&display);

  int code = 0;
  hostkit::Ended ended = hostkit::Ended::All;
  {
    hostkit::Host host(settings);
    std::string error;
    if (const auto refused = host.ApplySettings()) {
      std::cerr << "tavrix-suite: " << *refused << '\n';
      code = kExitSecurityDatabase;
    } else if (!host.LoadModule(error)) {
      QMessageBox::critical(nullptr, QStringLiteral("TAVRIX"), QString::fromLocal8Bit(error.c_str()));
      code = kExitModuleMissing;
    } else {
      ModuleStarting();
      host.Init();
      FrameWindow frame(host);
      // exit, not quit: quit first asks every window to close, and a tree
      // window leaves that to its thread, so the suite would go on running.
      QObject::connect(&frame, &FrameWindow::Closed, &app, [] { QCoreApplication::exit(0); });
      // An ending signal closes the frame as the person would; what follows
      // is the frame's own end.
      std::optional<QSocketNotifier> end_signal;
      if (EndSignalFd() >= 0) {
        end_signal.emplace(EndSignalFd(), QSocketNotifier::Read);
        QObject::connect(&*end_signal, &QSocketNotifier::activated, &frame, [&] {
          end_signal->setEnabled(false);
          frame.close();
        });
      }
      frame.show();
      // Measuring the start: a tree at once, and the suite ends once it has painted.
      std::optional<FirstFrameReport> first_frame;
      if (FirstFrameWanted()) {
        first_frame.emplace();
        QObject::connect(&*first_frame, &FirstFrameReport::Painted, &frame, &QWidget::close, Qt::QueuedConnection);
        frame.OpenTree();
      }
      app.exec();
      host.Kill();
      ended = hostkit::Shutdown(hostkit::kShutdownDeadline);
      if (EndSignal() != 0) code = ExitForSignal(EndSignal());
    }
  }
  if (ended == hostkit::Ended::NotAll) {
    LeaveWithThreadsRunning(std::cerr, std::cout);
  }
  runtime::SetDisplay(nullptr);
  display.Flush();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return code;
}

}  // namespace suite
