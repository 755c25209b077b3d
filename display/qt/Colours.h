#pragma once
// Runtime colours (00BBGGRR, red in the lowest byte) as Qt colours. The
// runtime's "no colour" and any value outside 24-bit RGB give an invalid
// QColor, which callers read as "keep the widget's own default".

#include <QColor>

#include "runtime/description/WindowDescription.h"

namespace qtdisplay {

inline QColor ToQColor(runtime::Colour colour) {
  if (colour < 0 || colour > 0xFFFFFF) return QColor();
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

}  // namespace qtdisplay
