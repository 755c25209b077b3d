#include "runtime/display/DialogUnits.h"

#include <gtest/gtest.h>

namespace runtime::test {
namespace {

TEST(DialogUnits, TheBaseWidthIsTheLettersAverageToTheNearestPixel) {
  struct Case {
    int letters_width, height;
    int base_width, base_height;
  } const cases[] = {
      {353, 13, 7, 13},  // 6.79
      {397, 13, 8, 13},  // 7.63
      {417, 15, 8, 15},  // 8.02
      {338, 13, 7, 13},  // 6.5 exactly rounds up
      {337, 13, 6, 13},  // 6.48
      {0, 0, 1, 1},      // a font that measures nothing still converts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters_width);
    const DialogUnits units = DialogUnits::FromLetters(c.letters_width, c.height);
    EXPECT_EQ(units.BaseWidth(), c.base_width);
    EXPECT_EQ(units.BaseHeight(), c.base_height);
  }
  static_assert(kDialogLetterCount == 52);
}

TEST(DialogUnits, ConvertToTheNearestPixelAndBackWithoutLosingAUnit) {
  const DialogUnits units(6, 13);
  struct Case {
    int units_x, pixels_x, units_y, pixels_y;
  } const cases[] = {
      {0, 0, 0, 0},       {4, 6, 8, 13}, {224, 336, 372, 605},  // 604.5 rounds up
      {3, 5, 54, 88},                                           // 4.5 and 87.75
      {-3, -5, -54, -88},                                       // halves away from zero either way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units_x);
    EXPECT_EQ(units.ToPixelsX(c.units_x), c.pixels_x);
    EXPECT_EQ(units.ToPixelsY(c.units_y), c.pixels_y);
    EXPECT_EQ(units.ToUnitsX(c.pixels_x), c.units_x);
    EXPECT_EQ(units.ToUnitsY(c.pixels_y), c.units_y);
  }
  // What the window asked for comes back from its pixels unchanged, or a
  // desktop would fight the window over a pixel (with a character at least
  // four pixels wide and eight high, as every font on a screen has).
  for (const DialogUnits& each : {DialogUnits(5, 13), DialogUnits(7, 16), DialogUnits(4, 8)}) {
    for (int u = -50; u <= 1000; ++u) {
      ASSERT_EQ(each.ToUnitsX(each.ToPixelsX(u)), u) << each.BaseWidth();
      ASSERT_EQ(each.ToUnitsY(each.ToPixelsY(u)), u) << each.BaseHeight();
    }
  }
}

}  // namespace
}  // namespace runtime::test
