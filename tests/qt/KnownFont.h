#pragma once
// Test help: a face whose metrics the tests know, so that what they expect in
// pixels does not depend on the fonts a machine has. DejaVu Sans comes with
// the packages that `make test` installs (fonts-dejavu-core) and is asked for
// by its exact family. Measured on the offscreen platform (QT_QPA_PLATFORM=
// offscreen, as the tests run), at its 96 dots per inch:
//
//   8 points = 8 * 96 / 72 = 10.67 px, drawn 11 px high;
//   the 52 letters A..Z a..z advance 353 px together; a line is 13 px high.
//
// Its dialog base units, by hand: the average letter is 353 / 52 = 6.79 px
// wide, 7 px rounded; the height is 13 px. A horizontal dialog unit is a
// quarter of 7 px, a vertical one an eighth of 13 px.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <cmath>
#include <optional>

#include "runtime/description/WindowDescription.h"

namespace qttest {

inline constexpr const char* kKnownFace = "DejaVu Sans";
inline constexpr int kKnownPoints = 8;
inline constexpr int kKnownLettersAdvance = 353;
inline constexpr int kKnownLineHeight = 13;
inline constexpr int kKnownBaseWidth = 7;
inline constexpr int kKnownBaseHeight = 13;

inline runtime::Font KnownFont() { return runtime::Font{kKnownFace, kKnownPoints, 400}; }

// Whether this machine draws the known face as it was measured; the tests
// that rely on its metrics stop with this message when it does not.
inline ::testing::AssertionResult DrawsTheKnownFaceAsMeasured() {
  QFont font;
  font.setFamilies({QString::fromLatin1(kKnownFace)});
  font.setPointSize(kKnownPoints);
  const QFontInfo info(font);
  const QFontMetrics metrics(font);
  const int advance = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  if (info.family() == QLatin1String(kKnownFace) && advance == kKnownLettersAdvance &&
      metrics.height() == kKnownLineHeight) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << kKnownFace << " " << kKnownPoints << " pt is drawn as "
                                       << info.family().toStdString() << " with letters " << advance
                                       << " px wide together and lines " << metrics.height()
                                       << " px high, not as measured (" << kKnownLettersAdvance << " and "
                                       << kKnownLineHeight
                                       << " px on the offscreen platform at 96 dpi): is fonts-dejavu-core installed?";
}

// Dialog units of the known face in pixels, rounded to the nearest pixel.
inline int KnownPixelsX(int units) { return static_cast<int>(std::lround(units * kKnownBaseWidth / 4.0)); }
inline int KnownPixelsY(int units) { return static_cast<int>(std::lround(units * kKnownBaseHeight / 8.0)); }
inline QSize KnownPixels(int width, int height) { return QSize(KnownPixelsX(width), KnownPixelsY(height)); }
inline QRect KnownPixels(int x, int y, int width, int height) {
  return QRect(KnownPixelsX(x), KnownPixelsY(y), KnownPixelsX(width), KnownPixelsY(height));
}

}  // namespace qttest
