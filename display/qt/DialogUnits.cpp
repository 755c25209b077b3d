/*
 * Measures a font to get the base units, then turns dialog units into Qt pixel rectangles and
 * sizes through the runtime's conversions.
 */
#include "display/qt/DialogUnits.h"

#include <QFontMetrics>

namespace qtdisplay {
namespace {

runtime::DialogUnits Measured(const QFont& font) {
  const QFontMetrics metrics(font);
  // The width passed on is that of the whole letter string, so FromLetters() has to derive the
  // base width from it.
  return runtime::DialogUnits::FromLetters(metrics.horizontalAdvance(QLatin1String(runtime::kDialogLetters)),
                                           metrics.height());
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) : runtime::DialogUnits(Measured(font)) {}

DialogUnits::DialogUnits(int base_width, int base_height) : runtime::DialogUnits(base_width, base_height) {}

QRect DialogUnits::ToPixels(int x, int y, int width, int height) const {
  return QRect(ToPixelsX(x), ToPixelsY(y), ToPixelsX(width), ToPixelsY(height));
}

QSize DialogUnits::ToPixels(int width, int height) const { return QSize(ToPixelsX(width), ToPixelsY(height)); }

}  // namespace qtdisplay
