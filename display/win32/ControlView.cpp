/*
 * Holds what the Win32 controls have in common: the child window, the subclass procedure in front
 * of it, and the steps that bring it in line with a snapshot. Create makes the window, and Apply
 * then places and dresses it before ApplyKind does what is particular to the kind. Messages arrive
 * in Take, which offers them to the window or to Own before the common control gets them. Quietly
 * and QuietlyAsItWould raise the window's applying_ flag around a message, so that what the
 * control reports meanwhile can be told from the person's doings.
 */
#include "display/win32/ControlView.h"

#include <oleacc.h>

#include "display/win32/Accessible.h"
#include "display/win32/DisplayModule.h"
#include "display/win32/Text.h"
#include "display/win32/WindowView.h"

namespace win32display {

ControlView::ControlView(WindowView& window, int number) : window_(window), number_(number) {}

ControlView::~ControlView() {
  // The subclass holds a plain pointer to this object, so it must go before the object does, or
  // the next message would reach a dead one.
  if (handle_) RemoveWindowSubclass(handle_, &ControlView::Subclass, 0);
  Release(accessible_);
}

void ControlView::Create(const wchar_t* window_class, DWORD style, DWORD extended_style) {
  // For a child window the menu argument is its identifier, here the control's number. The size is
  // zero until Apply places it.
  handle_ = CreateWindowExW(extended_style, window_class, L"", style | WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                            window_.Client(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(number_)), DisplayModule(),
                            nullptr);
  if (!handle_) return;
  SetWindowSubclass(handle_, &ControlView::Subclass, 0, reinterpret_cast<DWORD_PTR>(this));
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(window_.FontOf(std::nullopt)), FALSE);
}

LRESULT ControlView::Quietly(UINT message, WPARAM wparam, LPARAM lparam) const {
  // The former value is put back, not false: a call made while the flag is already up must not
  // lower it for the rest of that work.
  const bool was = window_.applying_;
  window_.applying_ = true;
  const LRESULT result = SendMessageW(handle_, message, wparam, lparam);
  window_.applying_ = was;
  return result;
}

LRESULT ControlView::QuietlyAsItWould(UINT message, WPARAM wparam, LPARAM lparam) const {
  const bool was = window_.applying_;
  window_.applying_ = true;
  // Goes to the next handler in the subclass chain, not through Take again, so Own can ask for the
  // control's usual behaviour without being called back with the same message.
  const LRESULT result = DefSubclassProc(handle_, message, wparam, lparam);
  window_.applying_ = was;
  return result;
}

void ControlView::Post(runtime::Input input) const {
  input.control = number_;
  window_.Post(std::move(input));
}

void ControlView::Apply(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before) {
  const runtime::ControlChanges changes = runtime::PlanControl(before, now);
  if (handle_ && Placed()) {
    const RECT place = window_.Units().ToPixels(now.x, now.y, now.width, now.height);
    // Done with every snapshot, changed or not; the flags keep the stacking order and the active
    // window as they are.
    SetWindowPos(handle_, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (handle_ && changes.enabled) EnableWindow(handle_, !now.disabled);
  if (handle_ && changes.tip) window_.SetTip(handle_, Wide(now.tip));
  if (std::wstring name = AccessibleName(now); name != accessible_name_) {
    accessible_name_ = name;
    SetAccessibleName(accessible_, name);
    // Not at the first snapshot, when the name is new and not changed. The name is kept in
    // accessible_name_ even while no accessible object exists, for Take to use when it makes one.
    if (handle_ && before) NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, handle_, OBJID_CLIENT, CHILDID_SELF);
  }
  if (handle_ && changes.font) {
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(window_.FontOf(now.font)), TRUE);
  }
  // Drawn with them at the control's next WM_CTLCOLOR*.
  background_ = now.background;
  foreground_ = now.foreground;
  if (handle_ && before && changes.colours) InvalidateRect(handle_, nullptr, TRUE);
  ApplyKind(now, before, changes);
}

HBRUSH ControlView::Colours(HDC dc) {
  if (runtime::IsColour(foreground_)) SetTextColor(dc, static_cast<COLORREF>(foreground_));
  // Runtime colours are 00BBGGRR, as COLORREF is.
  if (runtime::IsColour(background_)) {
    // Both are needed: the background colour fills the cells behind the letters, the brush the
    // rest of the control. Without a background there is no brush, though the text colour may
    // still have been set.
    SetBkColor(dc, static_cast<COLORREF>(background_));
    return window_.Brush(background_);
  }
  return nullptr;
}

LRESULT CALLBACK ControlView::Subclass(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                       DWORD_PTR data) {
  return reinterpret_cast<ControlView*>(data)->Take(message, wparam, lparam);
}

// Returning ends the message here, while break hands it to the common control. A key passes four
// stages: the window's claimed keys, Own, the keys the control keeps for itself, and last the
// window again for those left over.
LRESULT ControlView::Take(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // An alerted key and a button's mnemonic belong to the window, whichever
      // control has the focus: its thread decides what they do.
      if (window_.WindowKey(message, wparam, lparam, WindowView::Keys::Claimed)) return 0;
      if (const std::optional<LRESULT> taken = Own(message, wparam, lparam)) return *taken;
      // Bit 29 tells whether Alt is down. The message alone does not, as F10 pressed by itself
      // also comes as WM_SYSKEYDOWN.
      if (OwnsKey(wparam, message == WM_SYSKEYDOWN && (lparam & (1 << 29)))) break;
      if (window_.WindowKey(message, wparam, lparam, WindowView::Keys::Left)) return 0;
      break;
    case WM_SYSCHAR:
      // Alt and a letter is the window's (above); the system's beep for a
      // menu that is not there is not wanted. Alt+Space opens the system menu.
      if (wparam != L' ') return 0;
      break;
    case WM_SETFOCUS:
      window_.FocusIn(number_);
      if (const std::optional<LRESULT> taken = Own(message, wparam, lparam)) return *taken;
      break;
    case WM_MOUSEMOVE: {
      // To hear when the mouse leaves, which the tooltips do not always see
      // (the mouse may go straight out of the window).
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, handle_, 0};
      // Asked again at each move, because a request is used up by the WM_MOUSELEAVE it brings.
      TrackMouseEvent(&track);
      if (const std::optional<LRESULT> taken = Own(message, wparam, lparam)) return *taken;
      break;
    }
    case WM_MOUSELEAVE:
      window_.HideTips();
      if (const std::optional<LRESULT> taken = Own(message, wparam, lparam)) return *taken;
      break;
    case WM_GETOBJECT:
      // Only the low 32 bits count: OBJID_CLIENT is negative, and in a 64-bit lparam the upper
      // half may not carry its sign.
      if (static_cast<LONG>(lparam) == OBJID_CLIENT) {
        // Made at the first request and kept for later ones. Where none can be made, the system's
        // own answer is given.
        if (!accessible_) accessible_ = MakeNamedAccessible(handle_, accessible_name_);
        if (accessible_) return AccessibleResult(accessible_, wparam);
      }
      break;
    default:
      if (const std::optional<LRESULT> taken = Own(message, wparam, lparam)) return *taken;
      break;
  }
  return DefSubclassProc(handle_, message, wparam, lparam);
}

// Draws the control and then lets `focus` draw over it in the same device context. `focus` is
// called whether or not the control has the focus.
LRESULT PaintedWithFocus(HWND control, UINT message, WPARAM wparam, LPARAM lparam,
                         const std::function<void(HDC)>& focus) {
  if (message == WM_PRINTCLIENT || wparam != 0) {
    const LRESULT result = DefSubclassProc(control, message, wparam, lparam);
    focus(reinterpret_cast<HDC>(wparam));
    return result;
  }
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(control, &paint);
  // The control prints into this context instead of handling WM_PAINT, which would validate the
  // region itself and leave `focus` nothing to paint in.
  DefSubclassProc(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  focus(dc);
  EndPaint(control, &paint);
  return 0;
}

}  // namespace win32display
