/*
 * Measures a font once to get the two base units, both kept at 1 or more because the conversions
 * to units divide by them.
 */
#include "display/win32/DialogUnits.h"

#include <algorithm>

namespace win32display {

DialogUnits::DialogUnits(HFONT font) : base_width_(1), base_height_(1) {
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW metrics{};
  SIZE letters{};
  static constexpr wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  if (GetTextMetricsW(screen, &metrics) && GetTextExtentPoint32W(screen, kAlphabet, 52, &letters)) {
    // Halves the width per letter pair, rounding up: 390 pixels give 15, then 16 / 2 = 8.
    base_width_ = std::max(1, static_cast<int>((letters.cx / 26 + 1) / 2));
    base_height_ = std::max(1, static_cast<int>(metrics.tmHeight));
  }
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
}

DialogUnits::DialogUnits(int base_width, int base_height)
    : base_width_(std::max(1, base_width)), base_height_(std::max(1, base_height)) {}

// Size is converted apart from position, so equal sizes stay equal anywhere; at base width 6, x 1
// and width 1 end at 2 + 2 = 4.
RECT DialogUnits::ToPixels(int x, int y, int width, int height) const {
  const int left = ToPixelsX(x);
  const int top = ToPixelsY(y);
  return RECT{left, top, left + ToPixelsX(width), top + ToPixelsY(height)};
}

}  // namespace win32display
