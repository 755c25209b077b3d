// The desktop display library on Linux (libtavdesk.so): the Qt display for a
// program that installed no display of its own, which the runtime loads
// when such a program shows its first window (runtime/display/DesktopPlugin.h).
//
// Where the program runs a Qt application of its own, the display joins it:
// its widgets live on that application's thread, and it goes when that
// application quits. Elsewhere the library starts a GUI thread of its own,
// makes the QApplication there and runs its loop until the desktop is closed.
// Qt would rather have its application on the process's main thread, but that
// thread is the program's; on X a QApplication on another thread shows its
// windows and runs its loop as well, so long as every widget stays on it,
// which the display sees to (QtDisplay.h).

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QApplication>
#include <QPixmapCache>
#include <QPointer>
#include <QThread>

#include "display/qt/DesktopProbe.h"
#include "display/qt/ImageLibrary.h"
#include "display/qt/QtDisplay.h"
#include "runtime/display/DesktopPlugin.h"

namespace {

constexpr char kApplicationIcon[] = "tavrix.ico";

// The display the runtime is given, and what keeps it on the screen.
class QtDesktop {
 public:
  // Starts the GUI thread and its application.
  static QtDesktop* OnThreadOfItsOwn(const std::string& platform);
  // Joins the program's own application.
  static QtDesktop* InHostApplication(runtime::DesktopGone gone);

  qtdisplay::QtDisplay& Display() const { return *display_; }
  void Close();

 private:
  QtDesktop() = default;
  void RunGuiThread(const std::string& platform);

  qtdisplay::QtDisplay* display_ = nullptr;
  // A GUI thread of its own.
  std::thread thread_;
  QApplication* application_ = nullptr;
  std::mutex mutex_;
  std::condition_variable ready_;
  bool started_ = false;  // guarded by mutex_
  // In the program's application: the display is deleted on its thread,
  // once, whether the application quits or the desktop is closed first.
  runtime::DesktopGone gone_ = nullptr;
  std::once_flag deleted_;
};

void QtDesktop::RunGuiThread(const std::string& platform) {
  // QApplication keeps references to these for its whole life.
  static int argc = 1;
  static char name[] = "tavrix";
  static char option[] = "-platform";
  static std::string platform_name;
  static std::vector<char*> argv;
  argv = {name, nullptr};
  if (!platform.empty()) {
    platform_name = platform;
    argv = {name, option, platform_name.data(), nullptr};
    argc = 3;
  }
  QApplication application(argc, argv.data());
  application.setApplicationName(QStringLiteral("TAVRIX"));
  // The program ends the desktop, not the person closing its last window.
  application.setQuitOnLastWindowClosed(false);
  auto display = std::make_unique<qtdisplay::QtDisplay>();
  application.setWindowIcon(display->Images().Icon(kApplicationIcon));
  {
    std::lock_guard lock(mutex_);
    application_ = &application;
    display_ = display.get();
    started_ = true;
  }
  ready_.notify_all();
  QApplication::exec();
  // Boxes dismissed, windows gone, and what they left for later deleted,
  // all before the application goes.
  display.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Qt's cache of pixmaps outlives the application, as one of the process's
  // values, and its timer is this thread's: emptied here, its timer stops
  // here, not when the process ends on another thread.
  QPixmapCache::clear();
}

QtDesktop* QtDesktop::OnThreadOfItsOwn(const std::string& platform) {
  auto made = std::unique_ptr<QtDesktop>(new QtDesktop);
  QtDesktop* self = made.get();
  self->thread_ = std::thread([self, platform] { self->RunGuiThread(platform); });
  std::unique_lock lock(self->mutex_);
  self->ready_.wait(lock, [self] { return self->started_; });
  return made.release();
}

QtDesktop* QtDesktop::InHostApplication(runtime::DesktopGone gone) {
  auto made = std::unique_ptr<QtDesktop>(new QtDesktop);
  QtDesktop* self = made.get();
  self->gone_ = gone;
  // Made here, on the window's thread; it moves to the application's thread.
  self->display_ = new qtdisplay::QtDisplay;
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, self->display_, [self] {
    // Nothing reaches the display once the runtime has heard this.
    self->gone_();
    std::call_once(self->deleted_, [self] { delete self->display_; });
  });
  return made.release();
}

void QtDesktop::Close() {
  if (thread_.joinable()) {
    QMetaObject::invokeMethod(application_, &QCoreApplication::quit, Qt::QueuedConnection);
    thread_.join();
    delete this;
    return;
  }
  // The program's application: the display goes on its thread.
  qtdisplay::QtDisplay* display = display_;
  auto remove = [this, display] { std::call_once(deleted_, [display] { delete display; }); };
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr || QThread::currentThread() == application->thread()) {
    remove();
  } else {
    QMetaObject::invokeMethod(application, remove, Qt::BlockingQueuedConnection);
  }
  // The application's quit is connected to the display, which has gone, so
  // nothing reaches this any more.
  delete this;
}

// The one desktop of the process; the runtime opens it once.
QtDesktop* desktop = nullptr;

}  // namespace

extern "C" __attribute__((visibility("default"))) runtime::Display* TavrixOpenDesktop(runtime::DesktopGone gone,
                                                                                      char* why, std::size_t size) {
  if (QCoreApplication* application = QCoreApplication::instance()) {
    if (qobject_cast<QApplication*>(application) == nullptr) {
      runtime::TellWhy("the program runs a Qt application without widgets", why, size);
      return nullptr;
    }
    desktop = QtDesktop::InHostApplication(gone);
  } else {
    std::string platform;
    if (const std::optional<std::string> unreachable = qtdisplay::DesktopUnreachable(platform)) {
      runtime::TellWhy(*unreachable, why, size);
      return nullptr;
    }
    desktop = QtDesktop::OnThreadOfItsOwn(platform);
  }
  return &desktop->Display();
}

extern "C" __attribute__((visibility("default"))) void TavrixCloseDesktop(runtime::Display* display) {
  if (desktop == nullptr || display != &desktop->Display()) return;
  std::exchange(desktop, nullptr)->Close();
}
