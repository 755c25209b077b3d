/*
 * Decides by low byte and Alt bit alone: 0x473 (Alt+F4) is refused, 0x11B (Shift+Escape) is heard.
 */
#include "runtime/window/DesktopKeys.h"

#include "runtime/window/Keys.h"

namespace runtime::key {

bool WindowHearsUntakenKey(int code) {
  const int base = code & 0xFF;
  const bool alt = (code & kAlt) != 0;
  if (alt && base == kF4) return false;
  return base == kEsc || (base >= kF1 && base <= kF12) || alt;
}

}  // namespace runtime::key
