#pragma once
// One control of a window on the screen, a child window of the window's
// client area, built and kept up to date from the window's snapshots. The
// base class applies what every kind shares (place, Hide and Disable, tip,
// font, colours, accessible name) and sees the control's own messages first
// (keys, focus, accessibility); each kind applies the rest and turns the
// person's doings into input for the window's thread. GUI thread only.

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/ControlChanges.h"
#include "runtime/display/Snapshot.h"
#include "runtime/thread/Input.h"

namespace win32display {

class NamedAccessible;
class WindowView;

class ControlView {
 public:
  ControlView(WindowView& window, int number);
  virtual ~ControlView();
  ControlView(const ControlView&) = delete;
  ControlView& operator=(const ControlView&) = delete;

  int Number() const { return number_; }
  // The control's window; nullptr for a tab, which is an item of its sheet.
  HWND Handle() const { return handle_; }
  // Whether the window places this control (a tab is placed by its sheet).
  virtual bool Placed() const { return true; }
  // Whether a control lying on this one is shown (a tab that is not current hides them).
  virtual bool ShowsWhatLiesOnIt() const { return true; }

  // Brings the control to `now`; `before` is the snapshot last applied,
  // nullptr the first time. Visibility is the window's (tabs decide it).
  void Apply(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before);

  // The client's messages about this control: WM_COMMAND's notification
  // codes and WM_NOTIFY, which may answer.
  virtual void Command(WORD code) {}
  virtual std::optional<LRESULT> Notify(NMHDR& header) { return std::nullopt; }
  // The control's own messages before the control sees them; a value when
  // taken here.
  virtual std::optional<LRESULT> Own(UINT message, WPARAM wparam, LPARAM lparam) { return std::nullopt; }
  // Whether a key that the window would otherwise take is the control's own
  // (a drop-down opens on F4 and Alt+Down).
  virtual bool OwnsKey(WPARAM key, bool alt) const { return false; }
  // WM_CTLCOLOR*: the control's colours on `dc` and its background brush,
  // nullptr for the system's.
  HBRUSH Colours(HDC dc);
  // Another window that belongs to the control (a drop-down's list).
  virtual HWND Part() const { return nullptr; }

  const std::wstring& Name() const { return accessible_name_; }

 protected:
  // Makes the control's window, a child of the window's client area.
  void Create(const wchar_t* window_class, DWORD style, DWORD extended_style = 0);
  // `changes`: what differs from `before` (runtime/display/ControlChanges.h).
  virtual void ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before,
                         const runtime::ControlChanges& changes) = 0;
  // Posts input for this control.
  void Post(runtime::Input input) const;
  WindowView& Window() const { return window_; }
  // Sends a message to the control as the window's own doing, which raises no input.
  LRESULT Quietly(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const;
  // The control's own handling of one of its messages, as the window's own doing.
  LRESULT QuietlyAsItWould(UINT message, WPARAM wparam, LPARAM lparam) const;

  HWND handle_ = nullptr;  // destroyed with the client area

 private:
  static LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id, DWORD_PTR data);
  LRESULT Take(UINT message, WPARAM wparam, LPARAM lparam);

  WindowView& window_;
  int number_;
  runtime::Colour background_ = runtime::kNoColour;
  runtime::Colour foreground_ = runtime::kNoColour;
  std::wstring accessible_name_;
  NamedAccessible* accessible_ = nullptr;  // one reference; made when first asked for
};

// WM_PAINT or WM_PRINTCLIENT of a control that draws a focus of its own
// over what the control draws: the control paints (into the paint's DC for
// WM_PAINT), then `focus` draws on the same DC, which the system's focus
// rectangle (drawn by inverting) needs, so that it is drawn once on fresh
// pixels.
LRESULT PaintedWithFocus(HWND control, UINT message, WPARAM wparam, LPARAM lparam,
                         const std::function<void(HDC)>& focus);

// A view for the control's kind. `parent` is the view of the control's sheet
// or tab, nullptr when it stands on the window.
std::unique_ptr<ControlView> MakeControlView(WindowView& window, const runtime::ControlSnapshot& control,
                                             ControlView* parent);

}  // namespace win32display
