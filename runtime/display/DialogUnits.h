#pragma once
// Dialog units of a window, from its font, the way dialog-unit platforms
// size their dialogs: one horizontal unit is a quarter of the font's average
// character width (the average of the 52 letters of kDialogLetters, rounded as
// those platforms round it), one vertical unit an eighth of its height.
// Conversions round to the nearest pixel or unit, halves away from zero, so
// that every place in units comes back unchanged from its pixels. A desktop
// measures its font and converts with these. Plain values; any thread.

#include "runtime/base/Export.h"

namespace runtime {

// The letters whose average width is the horizontal base unit.
inline constexpr char kDialogLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
inline constexpr int kDialogLetterCount = sizeof kDialogLetters - 1;

class TAVRT_API DialogUnits {
 public:
  // Base units in pixels: the average character width and the character
  // height; below 1 counts as 1.
  DialogUnits(int base_width, int base_height);
  // From a font's measures: how far kDialogLetters advance together in it, and
  // its height, in pixels.
  static DialogUnits FromLetters(int letters_width, int height);

  int BaseWidth() const { return base_width_; }
  int BaseHeight() const { return base_height_; }

  int ToPixelsX(int units) const;
  int ToPixelsY(int units) const;
  int ToUnitsX(int pixels) const;
  int ToUnitsY(int pixels) const;

 private:
  int base_width_;
  int base_height_;
};

}  // namespace runtime
