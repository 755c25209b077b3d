#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QPixmap>

#include "apps/suite/PictureSession.h"
#include "apps/suite/gui/GuiMode.h"
#include "display/qt/QtDisplay.h"
#include "display/qt/WindowView.h"

namespace suite {
namespace {

std::string TakeQtPicture(qtdisplay::QtDisplay& display, const std::vector<runtime::ThreadNumber>& trees,
                          const std::string& path) {
  display.Flush();
  // Let the widgets lay themselves out and polish, as on a screen.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  qtdisplay::WindowView* tree = NewestTreeView<qtdisplay::WindowView>(display, trees);
  if (!tree) return "no tree window is open to take a picture of";
  const QPixmap picture = tree->grab();
  // Encoded first and written here, as an encoder that writes to the file
  // itself does not learn that its last bytes never reached it (a full
  // disk, a file that takes no writes).
  QByteArray png;
  QBuffer encoded(&png);
  if (!encoded.open(QIODevice::WriteOnly) || !picture.save(&encoded, "PNG")) return "cannot encode the picture";
  QFile file(QString::fromLocal8Bit(path.c_str()));
  const bool written =
      file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(png) == png.size() && file.flush();
  file.close();
  if (!written || file.error() != QFileDevice::NoError) {
    return "cannot write the picture to " + path + ": " + file.errorString().toStdString();
  }
  return {};
}

}  // namespace

int RunScreenshot(const Settings& settings, std::ostream& out, std::ostream& err, int& argc, char** argv) {
  // Off screen, whatever display the machine has.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  qtdisplay::QtDisplay display;
  const int code = RunPictureSession(
      settings, display,
      [&](const std::vector<runtime::ThreadNumber>& trees) {
        return TakeQtPicture(display, trees, settings.screenshot);
      },
      out, err);
  display.Flush();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return code;
}

}  // namespace suite
