/*
 * Packs a virtual key and its modifiers into one integer; HeldModifiers reads the modifiers from
 * the keyboard in the form RuntimeKeyCode takes.
 */
#include "display/win32/KeyCodes.h"

#include <windows.h>

#include "runtime/window/Keys.h"

namespace win32display {

std::optional<int> RuntimeKeyCode(unsigned virtual_key, Modifiers modifiers) {
  namespace key = runtime::key;
  // VK_PRIOR to VK_DOWN is one unbroken run: Page Up, Page Down, End, Home and the four arrows.
  const bool known = (virtual_key >= 'A' && virtual_key <= 'Z') || (virtual_key >= '0' && virtual_key <= '9') ||
                     (virtual_key >= VK_F1 && virtual_key <= VK_F12) ||
                     (virtual_key >= VK_PRIOR && virtual_key <= VK_DOWN) || virtual_key == VK_BACK ||
                     virtual_key == VK_TAB || virtual_key == VK_RETURN || virtual_key == VK_ESCAPE ||
                     virtual_key == VK_SPACE || virtual_key == VK_INSERT || virtual_key == VK_DELETE;
  if (!known) return std::nullopt;
  int code = static_cast<int>(virtual_key);
  // Modifiers has its own bit values, so each is translated singly, not shifted in as a block.
  if (Has(modifiers, Modifiers::Shift)) code |= key::kShift;
  if (Has(modifiers, Modifiers::Ctrl)) code |= key::kCtrl;
  if (Has(modifiers, Modifiers::Alt)) code |= key::kAlt;
  return code;
}

Modifiers HeldModifiers() {
  Modifiers held = Modifiers::None;
  // The high bit means down, which makes the SHORT negative; the toggle bit is ignored.
  if (GetKeyState(VK_SHIFT) < 0) held = held | Modifiers::Shift;
  if (GetKeyState(VK_CONTROL) < 0) held = held | Modifiers::Ctrl;
  if (GetKeyState(VK_MENU) < 0) held = held | Modifiers::Alt;
  return held;
}

}  // namespace win32display
