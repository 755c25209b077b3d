#pragma once
// One runtime window on the screen: a top-level window whose client area (a
// child window of its own) holds the controls at their places in dialog
// units of the window's font, with a status bar below it. It is built and
// kept up to date from the window's snapshots only, and sends the person's
// doings (resizing, the close box, keys, focus, each control's input) to the
// window's own thread with runtime::PostInput.
//
// Keys: an alerted key of the window and Alt with a button's mnemonic letter
// go to the window's thread as a key, whichever control has the focus, and
// nothing else presses the button (only the runtime does); Tab moves the
// focus; of the keys that no control takes (a drop-down keeps F4 and
// Alt+Down, which open it), those that every desktop hands to the window
// (runtime/window/DesktopKeys.h) go to the window's thread too. GUI thread
// only.

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/win32/ControlView.h"
#include "display/win32/DialogUnits.h"
#include "runtime/display/Snapshot.h"
#include "runtime/window/WindowChanges.h"

namespace win32display {

class ImageLibrary;

class WindowView final {
 public:
  WindowView(std::uint64_t id, ImageLibrary& images);
  ~WindowView();
  WindowView(const WindowView&) = delete;
  WindowView& operator=(const WindowView&) = delete;

  std::uint64_t Id() const { return id_; }
  // The snapshot last applied; nullptr before the first.
  const runtime::WindowSnapshot* Snapshot() const { return snapshot_.get(); }
  void Apply(std::shared_ptr<const runtime::WindowSnapshot> snapshot);
  // The runtime closed the window: it leaves the screen without asking.
  void CloseForGood();

  HWND Handle() const { return frame_; }
  HWND Client() const { return client_; }
  HWND StatusBar() const { return status_; }
  HWND Tips() const { return tips_; }  // the controls' tooltips
  ControlView* Control(int number) const;
  HWND ControlHandle(int number) const;  // nullptr when none
  const DialogUnits& Units() const { return units_; }
  bool Visible() const { return IsWindowVisible(frame_) != FALSE; }

  // For the controls' views.
  void Post(runtime::Input input);
  ImageLibrary& Images() { return images_; }
  // Tells the person something short next to `beside` and in the status bar.
  void ShowHint(HWND beside, const std::wstring& text);
  void SetTip(HWND control, const std::wstring& tip);
  // The mouse left the control under it, or the window is no more the
  // active one: the tip shown goes, and the hint with it.
  void HideTips();
  HWND Hint() const { return hint_; }  // the hint's tooltip
  // A runtime attribute of the window in its latest snapshot; 0 when unset.
  std::int64_t WindowAttribute(int number) const;
  // The font of that description, the window's for none. Kept while the window lives.
  HFONT FontOf(const std::optional<runtime::Font>& font);
  HBRUSH Brush(runtime::Colour colour);
  // The screen's dots per inch, which the fonts and pictures follow.
  static int Dpi();
  // Whether the window's own state is being shown: what changes then raises no input.
  bool Applying() const { return applying_; }
  void ApplyVisibility();
  // The keyboard focus came to control `number`.
  void FocusIn(int number);
  // A key went down in the window or one of its controls. Claimed: the keys
  // that are the window's whatever the control (alerted keys, mnemonics);
  // Left: those that no control takes. True when the key was taken.
  enum class Keys { Claimed, Left };
  bool WindowKey(UINT message, WPARAM key, LPARAM flags, Keys which);

 private:
  friend class ControlView;
  static LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK ClientProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Frame(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT ClientMessage(UINT message, WPARAM wparam, LPARAM lparam);
  ControlView* ControlOf(HWND hwnd) const;
  void ApplyWindow(const runtime::WindowSnapshot& now, const runtime::WindowChanges& changes);
  void ApplyControls(const runtime::WindowSnapshot& now, const runtime::WindowSnapshot* before,
                     const runtime::WindowChanges& changes);
  // The control the focus goes to from `from` with Tab (Shift+Tab: `back`),
  // in the order of the window's description; nullptr when none takes it.
  HWND NextInTabOrder(HWND from, bool back) const;
  // A window that opens: out of the way of the others at the system's place
  // for it, and within the work area.
  void PlaceNew();
  struct PlaceSearch {
    HWND self;
    RECT place;
    bool taken;  // another window stands at `place`
  };
  static BOOL CALLBACK PlaceTaken(HWND hwnd, LPARAM search);
  // The smallest client area, in pixels, in which no control is cut.
  SIZE MinimumClient() const;
  void HideHint();
  void LineUpChecks(const runtime::WindowSnapshot& now);
  // The sheet that `control` stands on (on one of its tabs); nullptr for none.
  HWND SheetUnder(const runtime::ControlSnapshot& control) const;
  // A brush of the sheet's page as the sheet draws it, for what stands on it.
  HBRUSH PageBrush(HWND sheet);
  void DropPage();
  void Layout();
  void ClientResized();
  // Gives the client area the size the window asked for.
  void FitClient();

  const std::uint64_t id_;
  ImageLibrary& images_;
  HWND frame_ = nullptr;  // owned; the client area, status bar and tips go with it
  HWND client_ = nullptr;
  HWND status_ = nullptr;
  HWND tips_ = nullptr;  // the controls' tips
  HWND hint_ = nullptr;  // a hint shown beside a control for a while
  DialogUnits units_{1, 1};
  std::shared_ptr<const runtime::WindowSnapshot> snapshot_;
  std::vector<std::unique_ptr<ControlView>> controls_;  // in the order they were made
  std::map<int, ControlView*> by_number_;
  std::map<std::wstring, HFONT> fonts_;        // owned
  std::map<runtime::Colour, HBRUSH> brushes_;  // owned
  HBRUSH background_ = nullptr;                // the client's; one of brushes_, or the system's
  struct Page {
    HWND sheet = nullptr;
    SIZE size{0, 0};
    HBITMAP bitmap = nullptr;  // owned, the brush's pattern
    HBRUSH brush = nullptr;    // owned
  };
  Page page_;  // the sheet's page drawn last, for the controls on it
  bool applying_ = false;
  bool closing_for_good_ = false;
  bool hint_shown_ = false;
  HWND pending_focus_ = nullptr;  // asked for by the window, not taken yet
  HWND focus_ = nullptr;          // the control with the focus, or to have it when the window is active again
  runtime::ClientSize asked_;
};

}  // namespace win32display
