#pragma once
// Dialog units of a window (runtime/display/DialogUnits.h), measured from a
// font on the screen as the system's dialogs take them (MapDialogRect), with
// the system's rectangles. Plain values; any thread.

#include <windows.h>

#include "runtime/display/DialogUnits.h"

namespace win32display {

class DialogUnits : public runtime::DialogUnits {
 public:
  // From the font's metrics on the screen.
  explicit DialogUnits(HFONT font);
  // Base units in pixels: the average character width and the character height.
  DialogUnits(int base_width, int base_height);

  RECT ToPixels(int x, int y, int width, int height) const;
};

}  // namespace win32display
