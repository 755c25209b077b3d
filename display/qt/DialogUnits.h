#pragma once
// Dialog units of a window (runtime/display/DialogUnits.h), measured from a
// Qt font, with Qt's rectangles and sizes. Plain values; any thread.

#include <QFont>
#include <QRect>
#include <QSize>

#include "runtime/display/DialogUnits.h"

namespace qtdisplay {

class DialogUnits : public runtime::DialogUnits {
 public:
  // From the font's metrics on the screen.
  explicit DialogUnits(const QFont& font);
  // Base units in pixels: the average character width and the character height.
  DialogUnits(int base_width, int base_height);

  QRect ToPixels(int x, int y, int width, int height) const;
  QSize ToPixels(int width, int height) const;
};

}  // namespace qtdisplay
