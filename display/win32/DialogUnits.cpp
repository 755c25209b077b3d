/*
 * Measures a font on the screen for the base units of a dialog, and turns rectangles in dialog
 * units into pixels. The font is used only while the object is constructed.
 */
#include "display/win32/DialogUnits.h"

#include <string>

namespace win32display {
namespace {

runtime::DialogUnits Measured(HFONT font) {
  // Base units of 1 by 1 stand when either measurement fails.
  runtime::DialogUnits units(1, 1);
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  const std::string letters = runtime::kDialogLetters;
  const std::wstring wide(letters.begin(), letters.end());
  TEXTMETRICW metrics{};
  SIZE extent{};
  if (GetTextMetricsW(screen, &metrics) &&
      GetTextExtentPoint32W(screen, wide.c_str(), static_cast<int>(wide.size()), &extent)) {
    units = runtime::DialogUnits::FromLetters(static_cast<int>(extent.cx), static_cast<int>(metrics.tmHeight));
  }
  // The caller's font must not stay selected in the screen's DC when that is released.
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return units;
}

}  // namespace

DialogUnits::DialogUnits(HFONT font) : runtime::DialogUnits(Measured(font)) {}

DialogUnits::DialogUnits(int base_width, int base_height) : runtime::DialogUnits(base_width, base_height) {}

RECT DialogUnits::ToPixels(int x, int y, int width, int height) const {
  const int left = ToPixelsX(x);
  const int top = ToPixelsY(y);
  // The size is converted apart from the corner, so equal widths stay equal wherever they stand.
  return RECT{left, top, left + ToPixelsX(width), top + ToPixelsY(height)};
}

}  // namespace win32display
