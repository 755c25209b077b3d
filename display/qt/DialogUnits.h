#pragma once
// Dialog units of a window, from its font: one horizontal unit is a quarter of
// the font's average character width, one vertical unit an eighth of its
// height, the way dialog-unit platforms size their dialogs. Conversions round
// to the nearest pixel or unit. Plain values; any thread.

#include <QFont>
#include <QRect>
#include <QSize>

namespace qtdisplay {

class DialogUnits {
 public:
  // From the font's metrics on the screen.
  explicit DialogUnits(const QFont& font);
  // Base units in pixels: the average character width and the character height.
  DialogUnits(int base_width, int base_height);

  int BaseWidth() const { return base_width_; }
  int BaseHeight() const { return base_height_; }

  int ToPixelsX(int units) const;
  int ToPixelsY(int units) const;
  int ToUnitsX(int pixels) const;
  int ToUnitsY(int pixels) const;
  QRect ToPixels(int x, int y, int width, int height) const;
  QSize ToPixels(int width, int height) const;

 private:
  int base_width_;
  int base_height_;
};

}  // namespace qtdisplay
