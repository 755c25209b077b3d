#pragma once
// The accessible object of a control: the system's own for its window (its
// role, states, children and actions are the common control's), with the
// name the display gives it (Text.h AccessibleName) in place of the one the
// system would guess from the window's text or a label beside it. Handed out
// on WM_GETOBJECT; a screen reader may keep it after the control has gone,
// and then hears that the control is not there. GUI thread.

#include <windows.h>

#include <string>

namespace win32display {

// IAccessible's id (the MinGW import libraries' IID_IAccessible is not it).
extern const IID kAccessibleInterface;

class NamedAccessible;

// A new object for `control` answering `name`, with one reference for the
// caller; nullptr when the system has no accessible object for the window.
NamedAccessible* MakeNamedAccessible(HWND control, std::wstring name);
void SetAccessibleName(NamedAccessible* accessible, std::wstring name);
// WM_GETOBJECT's answer for OBJID_CLIENT.
LRESULT AccessibleResult(NamedAccessible* accessible, WPARAM wparam);
void Release(NamedAccessible* accessible);

}  // namespace win32display
