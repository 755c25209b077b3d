#pragma once
// Which keys a desktop display hands to the window's thread (as
// InputKind::Key), the same on every desktop. Before the control with the
// focus sees a key: the keys that are the window's whichever control has
// the focus (runtime::key::WindowTakesKey: alerted keys, buttons'
// mnemonics). After no control took it: Escape, F1 to F12 and Alt with any
// key, the keys a person presses to ask the window for something; the
// window's thread hears them as its current key. What a person types or
// moves with (letters, digits, Space, Backspace, Delete, the arrows and
// pages, Enter, Tab) is a control's, and on a control that does not take it
// means nothing to the window. Alt+F4 is the system's: it asks the window
// to close. Pure; any thread.

#include "runtime/base/Export.h"

namespace runtime::key {

// `code` as Keys.h numbers it, modifiers included.
TAVRT_API bool WindowHearsUntakenKey(int code);

}  // namespace runtime::key
