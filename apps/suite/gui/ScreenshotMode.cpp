#include <cstdlib>
#include <vector>

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QPixmap>

#include "apps/host/Host.h"
#include "apps/suite/ConsoleMode.h"
#include "apps/suite/Exit.h"
#include "apps/suite/gui/GuiMode.h"
#include "apps/suite/gui/TeeDisplay.h"
#include "display/qt/QtDisplay.h"
#include "display/qt/WindowView.h"
#include "runtime/display/HeadlessDisplay.h"

namespace suite {
namespace {

// The console's host, which takes the picture when the console ends the
// suite: after the last command has settled and before KILL.
class PictureHost final : public hostkit::TreeHost {
 public:
  PictureHost(hostkit::Host& host, qtdisplay::QtDisplay& display, std::string path)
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
    display_.Flush();
    // Let the widgets lay themselves out and polish, as on a screen.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    qtdisplay::WindowView* tree = TreeView();
    if (!tree) return "no tree window is open to take a picture of";
    const QPixmap picture = tree->grab();
    // Encoded first and written here, as an encoder that writes to the file
    // itself does not learn that its last bytes never reached it (a full
    // disk, a file that takes no writes).
    QByteArray png;
    QBuffer encoded(&png);
    if (!encoded.open(QIODevice::WriteOnly) || !picture.save(&encoded, "PNG")) return "cannot encode the picture";
    QFile file(QString::fromLocal8Bit(path_.c_str()));
    const bool written =
        file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(png) == png.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
      return "cannot write the picture to " + path_ + ": " + file.errorString().toStdString();
    }
    return {};
  }

  // The tree window of the tree opened last that is still open: the first
  // window its thread opened (a window it opens later stands over it).
  qtdisplay::WindowView* TreeView() const {
    for (auto thread = trees_.rbegin(); thread != trees_.rend(); ++thread) {
      for (qtdisplay::WindowView* view : display_.Views()) {
        if (view->Snapshot() && view->Snapshot()->thread == *thread) return view;
      }
    }
    return nullptr;
  }

  hostkit::Host& host_;
  qtdisplay::QtDisplay& display_;
  std::string path_;
  std::vector<runtime::ThreadNumber> trees_;
  bool taken_ = false;
  std::string error_;
};

}  // namespace

int RunScreenshot(const Settings& settings, std::ostream& out, std::ostream& err, int& argc, char** argv) {
  // Off screen, whatever display the machine has.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  qtdisplay::QtDisplay display;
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
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return code;
}

}  // namespace suite
