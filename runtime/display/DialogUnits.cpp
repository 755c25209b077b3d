#include "runtime/display/DialogUnits.h"

#include <algorithm>

namespace runtime {
namespace {

// a * b / c rounded to the nearest integer, halves away from zero; c > 0.
int MulDiv(int a, int b, int c) {
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : -((-product + half) / c));
}

}  // namespace

DialogUnits::DialogUnits(int base_width, int base_height)
    : base_width_(std::max(1, base_width)), base_height_(std::max(1, base_height)) {}

DialogUnits DialogUnits::FromLetters(int letters_width, int height) {
  // The average of the letters, to the nearest pixel: twice the width over
  // the letters, plus one, halved.
  return DialogUnits((letters_width / (kDialogLetterCount / 2) + 1) / 2, height);
}

int DialogUnits::ToPixelsX(int units) const { return MulDiv(units, base_width_, 4); }
int DialogUnits::ToPixelsY(int units) const { return MulDiv(units, base_height_, 8); }
int DialogUnits::ToUnitsX(int pixels) const { return MulDiv(pixels, 4, base_width_); }
int DialogUnits::ToUnitsY(int pixels) const { return MulDiv(pixels, 8, base_height_); }

}  // namespace runtime
