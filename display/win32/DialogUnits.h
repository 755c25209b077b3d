#pragma once
// Dialog units of a window, from its font, as the system's dialogs take
// them (MapDialogRect): one horizontal unit is a quarter of the average width
// of the 52 letters of the alphabet, rounded as the system rounds it, one
// vertical unit an eighth of the font's height. Conversions round to the
// nearest pixel or unit. Plain values; any thread.

#include <windows.h>

namespace win32display {

class DialogUnits {
 public:
  // From the font's metrics on the screen.
  explicit DialogUnits(HFONT font);
  // Base units in pixels: the average character width and the character height.
  DialogUnits(int base_width, int base_height);

  int BaseWidth() const { return base_width_; }
  int BaseHeight() const { return base_height_; }

  int ToPixelsX(int units) const { return MulDiv(units, base_width_, 4); }
  int ToPixelsY(int units) const { return MulDiv(units, base_height_, 8); }
  int ToUnitsX(int pixels) const { return MulDiv(pixels, 4, base_width_); }
  int ToUnitsY(int pixels) const { return MulDiv(pixels, 8, base_height_); }
  RECT ToPixels(int x, int y, int width, int height) const;

 private:
  int base_width_;
  int base_height_;
};

}  // namespace win32display
