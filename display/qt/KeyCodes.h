#pragma once
// Qt keys to the runtime's key codes (runtime/window/Keys.h): the key number
// in the low byte, Shift 0x100, Ctrl 0x200 and Alt 0x400 above it, so that
// Alt+F12 is 0x47B. Pure; any thread.

#include <optional>

#include <Qt>

namespace qtdisplay {

// nullopt for a key the runtime has no code for (a lone modifier, a dead key).
std::optional<int> RuntimeKeyCode(int qt_key, Qt::KeyboardModifiers modifiers);

}  // namespace qtdisplay
