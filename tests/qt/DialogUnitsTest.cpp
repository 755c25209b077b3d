#include "display/qt/DialogUnits.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include "KnownFont.h"
#include "display/qt/Fonts.h"

namespace qttest {
namespace {

using qtdisplay::DialogUnits;

TEST(DialogUnits, ConvertWithAQuarterOfTheCharacterWidthAndAnEighthOfItsHeight) {
  // The base units of an 8-point sans-serif face at 96 dpi.
  const DialogUnits units(6, 13);
  struct Case {
    int units_x, pixels_x, units_y, pixels_y;
  } const cases[] = {
      {0, 0, 0, 0},      {4, 6, 8, 13}, {224, 336, 372, 605},  // the tree window: 372 * 13 / 8 = 604.5 rounds up
      {3, 5, 54, 88},                                          // 4.5 and 87.75 round to the nearest pixel
      {-4, -6, -8, -13},                                       // negative places round like positive ones
  };
  for (const Case& c : cases) {
    EXPECT_EQ(units.ToPixelsX(c.units_x), c.pixels_x) << c.units_x;
    EXPECT_EQ(units.ToPixelsY(c.units_y), c.pixels_y) << c.units_y;
    EXPECT_EQ(units.ToUnitsX(c.pixels_x), c.units_x) << c.pixels_x;
    EXPECT_EQ(units.ToUnitsY(c.pixels_y), c.units_y) << c.pixels_y;
  }
  EXPECT_EQ(units.ToPixels(4, 68, 215, 300), QRect(6, 111, 323, 488));
}

TEST(DialogUnits, EveryPlaceSurvivesTheRoundTripThroughPixels) {
  // A person's resize comes back in units; what the window asked for must
  // come back unchanged, or the display would fight the window over a pixel.
  for (const DialogUnits& units : {DialogUnits(5, 13), DialogUnits(6, 13), DialogUnits(7, 16), DialogUnits(4, 8)}) {
    for (int u = 0; u <= 1000; ++u) {
      ASSERT_EQ(units.ToUnitsX(units.ToPixelsX(u)), u) << units.BaseWidth();
      ASSERT_EQ(units.ToUnitsY(units.ToPixelsY(u)), u) << units.BaseHeight();
    }
  }
}

TEST(DialogUnits, ComeFromTheFontsAverageLetterWidthAndHeight) {
  ASSERT_TRUE(DrawsTheKnownFaceAsMeasured());
  // DejaVu Sans on the offscreen platform, measured: how far the 52 letters
  // A..Z a..z advance together, and the line height. The base width is their
  // average rounded to the nearest pixel, the base height the line height:
  //   8 pt          353 px, 13 px high: 353 / 52 = 6.79, so 7 by 13
  //   8 pt bold     397 px, 13 px high: 397 / 52 = 7.63, so 8 by 13
  //   10 pt         417 px, 15 px high: 417 / 52 = 8.02, so 8 by 15
  struct Case {
    int points;
    bool bold;
    int base_width, base_height;
  } const cases[] = {
      {8, false, 7, 13},
      {8, true, 8, 13},
      {10, false, 8, 15},
  };
  for (const Case& c : cases) {
    QFont font;
    font.setFamilies({QString::fromLatin1(kKnownFace)});
    font.setPointSize(c.points);
    font.setBold(c.bold);
    const DialogUnits units(font);
    EXPECT_EQ(units.BaseWidth(), c.base_width) << c.points << " pt" << (c.bold ? " bold" : "");
    EXPECT_EQ(units.BaseHeight(), c.base_height) << c.points << " pt" << (c.bold ? " bold" : "");
  }
}

TEST(Fonts, MissingFacesFallBackToTheirNearestLookAlikes) {
  const QStringList sans = qtdisplay::FaceCandidates("MS Sans Serif");
  ASSERT_FALSE(sans.isEmpty());
  EXPECT_EQ(sans.front(), QStringLiteral("MS Sans Serif"));
  EXPECT_TRUE(sans.contains(QStringLiteral("DejaVu Sans")));
  EXPECT_TRUE(qtdisplay::FaceCandidates("ARIAL").contains(QStringLiteral("Liberation Sans")));
  EXPECT_EQ(qtdisplay::FaceCandidates("Unknown Face"), QStringList{QStringLiteral("Unknown Face")});

  const QFont bold = qtdisplay::ToQFont(runtime::Font{"Arial", 8, 700});
  EXPECT_EQ(bold.pointSize(), 8);
  EXPECT_TRUE(QFontInfo(bold).bold());
  // Some installed face is found whatever the machine has.
  EXPECT_FALSE(QFontInfo(bold).family().isEmpty());
}

}  // namespace
}  // namespace qttest
