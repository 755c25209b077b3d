/*
 * Converts between dialog units and pixels with two base sizes, either measured from a font or
 * given. Both constructors keep the bases at 1 or more, because the conversions to units divide by
 * them.
 */
#include "display/qt/DialogUnits.h"

#include <algorithm>

#include <QFontMetrics>

namespace qtdisplay {
namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
  // Widened so that the product cannot overflow an int. A negative product is rounded by its size:
  // -5 * 1 / 2 gives -((5 + 1) / 2) = -3. This holds only for a positive c.
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : -((-product + half) / c));
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  // The average width of the 52 letters, rounded as those platforms do.
  const int letters = metrics.horizontalAdvance(QLatin1String(kAlphabet));
  // letters / 26 is twice the average, so adding 1 and halving rounds it: 338 pixels give 13, then
  // 14 / 2 = 7 for an average of 6.5.
  base_width_ = std::max(1, (letters / 26 + 1) / 2);
  base_height_ = std::max(1, metrics.height());
}

DialogUnits::DialogUnits(int base_width, int base_height)
    : base_width_(std::max(1, base_width)), base_height_(std::max(1, base_height)) {}

int DialogUnits::ToPixelsX(int units) const { return MulDiv(units, base_width_, 4); }
int DialogUnits::ToPixelsY(int units) const { return MulDiv(units, base_height_, 8); }
int DialogUnits::ToUnitsX(int pixels) const { return MulDiv(pixels, 4, base_width_); }
int DialogUnits::ToUnitsY(int pixels) const { return MulDiv(pixels, 8, base_height_); }

QRect DialogUnits::ToPixels(int x, int y, int width, int height) const {
  // Position and size are rounded apart: with a base width of 7, x = 2 and width = 2 give 4 + 4 =
  // 8 pixels, while 4 units at once give 7.
  return QRect(ToPixelsX(x), ToPixelsY(y), ToPixelsX(width), ToPixelsY(height));
}

QSize DialogUnits::ToPixels(int width, int height) const { return QSize(ToPixelsX(width), ToPixelsY(height)); }

}  // namespace qtdisplay
