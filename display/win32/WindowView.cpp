#include "display/win32/WindowView.h"

#include <commctrl.h>

#include <algorithm>

#include "display/win32/DisplayModule.h"
#include "display/win32/ImageLibrary.h"
#include "display/win32/KeyCodes.h"
#include "display/win32/Text.h"
#include "runtime/display/ControlChanges.h"
#include "runtime/display/Display.h"
#include "runtime/window/DesktopKeys.h"
#include "runtime/window/Keys.h"

namespace win32display {
namespace {

constexpr wchar_t kFrameClass[] = L"TavrixWindow";
constexpr wchar_t kClientClass[] = L"TavrixClient";
constexpr UINT_PTR kHintTimer = 1;
// Moves the focus where the window asked for it, once the window can take it.
constexpr UINT kFocusAgain = WM_APP + 10;
constexpr UINT kHintMilliseconds = 5000;
constexpr int kDefaultPoints = 8;
constexpr DWORD kFrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

void RegisterClasses() {
  static const bool registered = [] {
    WNDCLASSEXW frame{};
    frame.cbSize = sizeof frame;
    frame.lpfnWndProc = &DefWindowProcW;
    frame.hInstance = DisplayModule();
    frame.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    frame.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    frame.lpszClassName = kFrameClass;
    RegisterClassExW(&frame);
    WNDCLASSEXW client = frame;
    client.lpszClassName = kClientClass;
    client.hbrBackground = nullptr;  // WM_ERASEBKGND paints the window's colour
    RegisterClassExW(&client);
    return true;
  }();
  (void)registered;
}

}  // namespace

WindowView::WindowView(std::uint64_t id, ImageLibrary& images) : id_(id), images_(images) {
  RegisterClasses();
  HINSTANCE instance = DisplayModule();
  frame_ = CreateWindowExW(0, kFrameClass, L"", kFrameStyle, CW_USEDEFAULT, CW_USEDEFAULT, 400, 300, nullptr, nullptr,
                           instance, nullptr);
  SetWindowLongPtrW(frame_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(frame_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowView::FrameProc));
  client_ = CreateWindowExW(WS_EX_CONTROLPARENT, kClientClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0,
                            frame_, nullptr, instance, nullptr);
  SetWindowLongPtrW(client_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(client_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowView::ClientProc));
  status_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, frame_,
                            nullptr, instance, nullptr);
  tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX, 0, 0, 0, 0, frame_, nullptr,
                          instance, nullptr);
  hint_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX, 0, 0, 0, 0, frame_, nullptr,
                          instance, nullptr);
  TOOLINFOW hint{};
  hint.cbSize = sizeof hint;
  hint.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  hint.hwnd = frame_;
  hint.uId = 1;
  hint.lpszText = const_cast<wchar_t*>(L"");
  SendMessageW(hint_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&hint));
}

WindowView::~WindowView() {
  closing_for_good_ = true;
  if (IsWindow(frame_)) DestroyWindow(frame_);
  // The views' windows went with the frame; the views go last first, a
  // sheet after its tabs.
  while (!controls_.empty()) controls_.pop_back();
  DropPage();
  for (const auto& [key, font] : fonts_) DeleteObject(font);
  for (const auto& [colour, brush] : brushes_) DeleteObject(brush);
}

ControlView* WindowView::Control(int number) const {
  const auto found = by_number_.find(number);
  return found == by_number_.end() ? nullptr : found->second;
}

HWND WindowView::ControlHandle(int number) const {
  ControlView* view = Control(number);
  return view ? view->Handle() : nullptr;
}

// A view can own two windows, its handle and its part, and is found by either. Null is refused
// first because a view that lacks one of them would otherwise match it.
ControlView* WindowView::ControlOf(HWND hwnd) const {
  if (!hwnd) return nullptr;
  for (const auto& view : controls_) {
    if (view->Handle() == hwnd || view->Part() == hwnd) return view.get();
  }
  return nullptr;
}

void WindowView::Post(runtime::Input input) {
  if (closing_for_good_) return;
  // False when the window has gone meanwhile; its close is on its way here.
  runtime::PostInput(id_, std::move(input));
}

std::int64_t WindowView::WindowAttribute(int number) const {
  return snapshot_ ? runtime::AttributeOf(*snapshot_, number) : 0;
}

HFONT WindowView::FontOf(const std::optional<runtime::Font>& wanted) {
  const runtime::Font font = wanted ? *wanted : (snapshot_ ? snapshot_->font : runtime::Font{});
  const int points = font.points > 0 ? font.points : kDefaultPoints;
  const std::wstring key = Wide(font.face) + L"|" + std::to_wstring(points) + L"|" + std::to_wstring(font.weight);
  if (const auto found = fonts_.find(key); found != fonts_.end()) return found->second;
  const int height = -MulDiv(points, Dpi(), 72);
  // The system stands a look-alike in for a face it does not have.
  HFONT made = CreateFontW(height, 0, 0, 0, font.weight > 0 ? font.weight : FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_SWISS, font.face.empty() ? nullptr : Wide(font.face).c_str());
  fonts_[key] = made;
  return made;
}

HWND WindowView::SheetUnder(const runtime::ControlSnapshot& control) const {
  if (!snapshot_) return nullptr;
  const runtime::ControlSnapshot* parent = snapshot_->Find(control.parent);
  if (parent && parent->kind == runtime::ControlKind::Tab) parent = snapshot_->Find(parent->parent);
  return parent && parent->kind == runtime::ControlKind::Sheet ? ControlHandle(parent->number) : nullptr;
}

HBRUSH WindowView::PageBrush(HWND sheet) {
  RECT area{};
  GetClientRect(sheet, &area);
  if (page_.brush && page_.sheet == sheet && page_.size.cx == area.right && page_.size.cy == area.bottom) {
    return page_.brush;
  }
  DropPage();
  if (area.right <= 0 || area.bottom <= 0) return nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  page_.bitmap = CreateCompatibleBitmap(screen, area.right, area.bottom);
  ReleaseDC(nullptr, screen);
  if (memory && page_.bitmap) {
    HGDIOBJ old = SelectObject(memory, page_.bitmap);
    SendMessageW(sheet, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
    SelectObject(memory, old);
    page_.brush = CreatePatternBrush(page_.bitmap);
  }
  if (memory) DeleteDC(memory);
  page_.sheet = sheet;
  page_.size = SIZE{area.right, area.bottom};
  return page_.brush;
}

void WindowView::DropPage() {
  if (page_.brush) DeleteObject(page_.brush);
  if (page_.bitmap) DeleteObject(page_.bitmap);
  page_ = Page{};
}

int WindowView::Dpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// Brushes belong to the cache until the view is destroyed. That lets ClientMessage return them to
// the system, which goes on using a brush after the message has been answered.
HBRUSH WindowView::Brush(runtime::Colour colour) {
  if (const auto found = brushes_.find(colour); found != brushes_.end()) return found->second;
  HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(colour));
  brushes_[colour] = brush;
  return brush;
}

// The old tool is removed before the new one is added, so a changed tip replaces the old text and
// an empty one leaves the control without a tip. The control's handle is the tool's identity.
void WindowView::SetTip(HWND control, const std::wstring& tip) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = client_;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  SendMessageW(tips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  if (tip.empty()) return;
  tool.lpszText = const_cast<wchar_t*>(tip.c_str());
  SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Shows the text both in the status bar and in a floating tip under `beside`, or under the client
// area when that is null. A second hint restarts the same timer and so gets its full five seconds;
// hint_shown_ keeps FocusIn from overwriting the status text meanwhile.
void WindowView::ShowHint(HWND beside, const std::wstring& text) {
  SendMessageW(status_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
  TOOLINFOW hint{};
  hint.cbSize = sizeof hint;
  hint.hwnd = frame_;
  hint.uId = 1;
  hint.lpszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(hint_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&hint));
  RECT place{};
  GetWindowRect(beside ? beside : client_, &place);
  SendMessageW(hint_, TTM_TRACKPOSITION, 0, MAKELPARAM(place.left, place.bottom));
  SendMessageW(hint_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&hint));
  hint_shown_ = true;
  SetTimer(frame_, kHintTimer, kHintMilliseconds, nullptr);
}

void WindowView::HideHint() {
  KillTimer(frame_, kHintTimer);
  if (!hint_shown_) return;
  TOOLINFOW hint{};
  hint.cbSize = sizeof hint;
  hint.hwnd = frame_;
  hint.uId = 1;
  SendMessageW(hint_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&hint));
  hint_shown_ = false;
  SendMessageW(status_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L""));
}

void WindowView::HideTips() {
  SendMessageW(tips_, TTM_POP, 0, 0);
  HideHint();
}

bool WindowView::WindowKey(UINT message, WPARAM key, LPARAM flags, Keys which) {
  Modifiers held = HeldModifiers();
  if (message == WM_SYSKEYDOWN && (flags & (1 << 29))) held = held | Modifiers::Alt;
  const std::optional<int> code = RuntimeKeyCode(static_cast<unsigned>(key), held);
  if (!code) return false;
  const bool repeat = (flags & (1 << 30)) != 0;
  auto post = [&] {
    if (repeat) return;
    runtime::Input input;
    input.kind = runtime::InputKind::Key;
    input.key = *code;
    Post(std::move(input));
  };
  if (which == Keys::Claimed) {
    if (!snapshot_ || !runtime::key::WindowTakesKey(*snapshot_, *code)) return false;
    post();
    return true;
  }
  const bool alt = Has(held, Modifiers::Alt);
  if (key == VK_TAB && !alt && !Has(held, Modifiers::Ctrl)) {
    // The person works with the keyboard: the controls show where the focus is.
    SendMessageW(frame_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    if (HWND next = NextInTabOrder(GetFocus(), Has(held, Modifiers::Shift))) SetFocus(next);
    return true;
  }
  // Alt+F4 is left to the system too: a close request (WM_CLOSE).
  if (!runtime::key::WindowHearsUntakenKey(*code)) return false;
  post();
  return true;
}

HWND WindowView::NextInTabOrder(HWND from, bool back) const {
  if (!snapshot_) return nullptr;
  // The controls in the order of the window's description, as every desktop
  // goes through them, and of these the next that the person can put the
  // focus in now.
  std::vector<HWND> order;
  int at = -1;
  for (const runtime::ControlSnapshot& control : snapshot_->controls) {
    const ControlView* view = Control(control.number);
    HWND handle = view ? view->Handle() : nullptr;
    if (!handle) continue;
    if (from && (handle == from || IsChild(handle, from) || view->Part() == from)) at = static_cast<int>(order.size());
    order.push_back(handle);
  }
  const int count = static_cast<int>(order.size());
  if (at < 0) at = back ? count : -1;
  for (int step = 1; step <= count; ++step) {
    HWND next = order[static_cast<std::size_t>(((back ? at - step : at + step) % count + count) % count)];
    const bool stop = (GetWindowLongPtrW(next, GWL_STYLE) & WS_TABSTOP) != 0;
    if (stop && IsWindowVisible(next) && IsWindowEnabled(next)) return next;
  }
  return nullptr;
}

void WindowView::FocusIn(int number) {
  HWND handle = ControlHandle(number);
  if (pending_focus_ && handle != pending_focus_) {
    // The system gave the focus back where it was before the window asked
    // for it elsewhere: not the person's doing. The window's request stands.
    PostMessageW(frame_, kFocusAgain, 0, 0);
    return;
  }
  if (handle == pending_focus_) pending_focus_ = nullptr;
  // Remembered for WM_ACTIVATE, which gives the focus back to this control when the window becomes
  // active again.
  if (handle) focus_ = handle;
  const runtime::ControlSnapshot* control = snapshot_ ? snapshot_->Find(number) : nullptr;
  const std::wstring message = control ? Wide(control->message) : std::wstring();
  if (!hint_shown_) SendMessageW(status_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(message.c_str()));
  // The status text above follows the focus whoever moved it, but a move made while a snapshot is
  // applied is the window's own and is not sent back as input.
  if (applying_ || closing_for_good_) return;
  runtime::Input input;
  input.kind = runtime::InputKind::Focus;
  input.control = number;
  Post(std::move(input));
}

void WindowView::Apply(std::shared_ptr<const runtime::WindowSnapshot> snapshot) {
  applying_ = true;
  const std::shared_ptr<const runtime::WindowSnapshot> before = std::move(snapshot_);
  snapshot_ = std::move(snapshot);
  const runtime::WindowChanges changes = runtime::PlanWindow(before.get(), *snapshot_, Visible());
  ApplyWindow(*snapshot_, changes);
  ApplyControls(*snapshot_, before.get(), changes);
  ApplyVisibility();
  if (!before) PlaceNew();

  if (changes.screen == runtime::WindowChanges::Screen::Show) {
    // Windows keeps a hidden window's place: it comes back where it was.
    ShowWindow(frame_, SW_SHOW);
  } else if (changes.screen == runtime::WindowChanges::Screen::Hide) {
    ShowWindow(frame_, SW_HIDE);
  }
  if (changes.raise) SetWindowPos(frame_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (changes.activate) SetForegroundWindow(frame_);
  applying_ = false;
  // The window's thread hears of the size the work area left the window.
  if (!before) ClientResized();
}

BOOL CALLBACK WindowView::PlaceTaken(HWND hwnd, LPARAM data) {
  auto& search = *reinterpret_cast<PlaceSearch*>(data);
  // Any window of the thread with a title bar: another of ours, or the
  // program's own (the suite's frame).
  const bool titled = (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
  RECT other{};
  if (hwnd == search.self || !IsWindowVisible(hwnd) || !titled || !GetWindowRect(hwnd, &other) ||
      other.left != search.place.left || other.top != search.place.top) {
    return TRUE;
  }
  search.taken = true;
  return FALSE;
}

void WindowView::PlaceNew() {
  RECT place{};
  GetWindowRect(frame_, &place);
  // Where the system puts every new window at one place (as Wine does), each
  // goes below and to the right of the window there, as the system's own
  // cascade does.
  const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYSIZEFRAME);
  PlaceSearch search{frame_, place, false};
  bool cascaded = false;
  do {
    search.taken = false;
    EnumThreadWindows(GetCurrentThreadId(), &WindowView::PlaceTaken, reinterpret_cast<LPARAM>(&search));
    if (search.taken) {
      OffsetRect(&search.place, step, step);
      cascaded = true;
    }
  } while (search.taken);
  place = search.place;
  // Within the work area of its monitor (not under the task bar), and no larger.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const RECT work = monitor.rcWork;
  LONG left = place.left, top = place.top;
  // A cascade goes on down to the middle of the work area, and starts again
  // at its corner from there; a window it moves keeps within the work area
  // by being shorter or narrower.
  if (cascaded && (left > (work.left + work.right) / 2 || top > (work.top + work.bottom) / 2)) {
    left = work.left;
    top = work.top;
  }
  const LONG room_x = cascaded ? work.right - std::max(left, work.left) : work.right - work.left;
  const LONG room_y = cascaded ? work.bottom - std::max(top, work.top) : work.bottom - work.top;
  const LONG width = std::min(place.right - place.left, room_x);
  const LONG height = std::min(place.bottom - place.top, room_y);
  left = std::max(work.left, std::min(left, work.right - width));
  top = std::max(work.top, std::min(top, work.bottom - height));
  SetWindowPos(frame_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
}

SIZE WindowView::MinimumClient() const {
  // Below this no control is cut: each keeps its place and size, as the
  // window's rules leave them, but a list, which scrolls, may come down to
  // a few rows and a few letters. The margin at the right and the bottom is
  // the one at the left and the top.
  constexpr int kListWidth = 40, kListHeight = 48;
  int left = 0, top = 0, right = 0, bottom = 0;
  bool first = true;
  if (!snapshot_) return SIZE{0, 0};
  for (const runtime::ControlSnapshot& control : snapshot_->controls) {
    const ControlView* view = Control(control.number);
    if (!view || !view->Handle() || !view->Placed() || control.hidden) continue;
    const bool list = control.kind == runtime::ControlKind::List;
    const int width = list ? std::min(control.width, kListWidth) : control.width;
    const int height = list ? std::min(control.height, kListHeight) : control.height;
    left = first ? control.x : std::min(left, control.x);
    top = first ? control.y : std::min(top, control.y);
    right = std::max(right, control.x + width);
    bottom = std::max(bottom, control.y + height);
    first = false;
  }
  if (first) return SIZE{0, 0};
  return SIZE{units_.ToPixelsX(right + std::max(0, left)), units_.ToPixelsY(bottom + std::max(0, top))};
}

void WindowView::ApplyWindow(const runtime::WindowSnapshot& now, const runtime::WindowChanges& changes) {
  if (changes.font) {
    HFONT font = FontOf(std::nullopt);
    units_ = DialogUnits(font);
    SendMessageW(client_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (const runtime::ControlSnapshot& control : now.controls) {
      HWND handle = ControlHandle(control.number);
      if (handle && !control.font) SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
  }
  if (changes.title) SetWindowTextW(frame_, Wide(now.title).c_str());
  if (changes.icon) {
    // A window that names no icon, or one that is not found, is the application's.
    const auto icon = [&](int size) {
      HICON found = images_.IconSized(now.icon, size);
      return found ? found : images_.IconSized(kApplicationIcon, size);
    };
    HICON big = icon(GetSystemMetrics(SM_CXICON));
    HICON little = icon(GetSystemMetrics(SM_CXSMICON));
    SendMessageW(frame_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(frame_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(little));
  }
  if (changes.background) {
    background_ = runtime::IsColour(now.background) ? Brush(now.background) : GetSysColorBrush(COLOR_BTNFACE);
    InvalidateRect(client_, nullptr, TRUE);
  }
  if (asked_.FromWindow(changes, now)) FitClient();
  if (changes.place) {
    SetWindowPos(frame_, nullptr, units_.ToPixelsX(now.x), units_.ToPixelsY(now.y), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void WindowView::FitClient() {
  RECT bar{};
  GetWindowRect(status_, &bar);
  RECT outer{0, 0, units_.ToPixelsX(asked_.Width()), units_.ToPixelsY(asked_.Height()) + (bar.bottom - bar.top)};
  AdjustWindowRectEx(&outer, kFrameStyle, FALSE, 0);
  SetWindowPos(frame_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
}

void WindowView::Layout() {
  RECT area{};
  GetClientRect(frame_, &area);
  SendMessageW(status_, WM_SIZE, 0, 0);
  // The status bar paints only what a resize uncovers: its size grip would
  // stay where the corner was.
  InvalidateRect(status_, nullptr, TRUE);
  RECT bar{};
  GetWindowRect(status_, &bar);
  const int below = IsWindowVisible(status_) ? bar.bottom - bar.top : 0;
  MoveWindow(client_, 0, 0, area.right, std::max<LONG>(0, area.bottom - below), TRUE);
}

void WindowView::ClientResized() {
  if (applying_ || !Visible() || IsIconic(frame_)) return;
  RECT area{};
  GetClientRect(client_, &area);
  const int width = units_.ToUnitsX(area.right);
  const int height = units_.ToUnitsY(area.bottom);
  if (!asked_.FromPerson(width, height)) return;
  runtime::Input input;
  input.kind = runtime::InputKind::Resize;
  input.width = width;
  input.height = height;
  Post(std::move(input));
}

void WindowView::ApplyControls(const runtime::WindowSnapshot& now, const runtime::WindowSnapshot* before,
                               const runtime::WindowChanges& changes) {
  std::vector<ControlView*> created;
  for (const runtime::ControlSnapshot& control : now.controls) {
    ControlView* view = Control(control.number);
    if (!view) {
      controls_.push_back(MakeControlView(*this, control, Control(control.parent)));
      view = controls_.back().get();
      by_number_[control.number] = view;
      created.push_back(view);
    }
    view->Apply(control, before ? before->Find(control.number) : nullptr);
  }
  // Top to bottom in the order of the description, those that lie under
  // others at the bottom: the system's own order of the children (which the
  // dialog manager and a screen reader go through) is the window's.
  HWND above = nullptr;
  for (ControlView* view : created) {
    if (!view->Handle() || !view->Placed()) continue;
    const bool underneath = runtime::LiesUnderneath(now.Find(view->Number())->kind);
    SetWindowPos(view->Handle(), underneath ? HWND_BOTTOM : (above ? above : HWND_TOP), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!underneath) above = view->Handle();
  }
  LineUpChecks(now);
  if (changes.focus) {
    if (HWND handle = ControlHandle(now.focus)) {
      // Also where the focus comes back to when the window is active again
      // (after a message box over it, say), should it not take it now.
      focus_ = handle;
      SetFocus(handle);
      // A window that is not enabled (a message box over it is closing) takes
      // no focus: it moves there once the window can take it.
      pending_focus_ = GetFocus() == handle ? nullptr : handle;
    }
  }
}

void WindowView::LineUpChecks(const runtime::WindowSnapshot& now) {
  // A check box takes the height of the row it stands in (the controls on
  // its own sheet or window at its own top), and its box is drawn at the
  // row's middle: a drop-down is as high as its font needs, higher than
  // the row's other controls may be described.
  for (const runtime::ControlSnapshot& check : now.controls) {
    HWND handle = ControlHandle(check.number);
    if (check.kind != runtime::ControlKind::Check || !handle) continue;
    RECT place{};
    GetWindowRect(handle, &place);
    LONG tallest = units_.ToPixelsY(check.height);
    for (const runtime::ControlSnapshot& other : now.controls) {
      HWND beside = ControlHandle(other.number);
      if (other.number == check.number || other.parent != check.parent || other.y != check.y || !beside) continue;
      RECT next{};
      GetWindowRect(beside, &next);
      tallest = std::max(tallest, next.bottom - next.top);
    }
    if (tallest != place.bottom - place.top) {
      SetWindowPos(handle, nullptr, 0, 0, place.right - place.left, tallest,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

void WindowView::ApplyVisibility() {
  if (!snapshot_) return;
  const auto shows_what_lies_on = [this](int number) {
    const ControlView* view = Control(number);
    return !view || view->ShowsWhatLiesOnIt();
  };
  for (const auto& view : controls_) {
    if (!view->Handle() || !view->Placed()) continue;
    const bool visible = runtime::ControlInSight(*snapshot_, view->Number(), shows_what_lies_on);
    if ((IsWindowVisible(view->Handle()) != FALSE) != visible)
      ShowWindow(view->Handle(), visible ? SW_SHOWNA : SW_HIDE);
  }
}

// Destroys the window but not the view, which its owner still has to erase. The flag is set first
// because DestroyWindow sends messages, and focus changes among them must not be posted for a
// window that has closed.
void WindowView::CloseForGood() {
  closing_for_good_ = true;
  if (IsWindow(frame_)) DestroyWindow(frame_);
}

LRESULT CALLBACK WindowView::FrameProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* view = reinterpret_cast<WindowView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // WM_NCDESTROY is the last message a window gets. Clearing the pointer there cuts the window off
  // from the view; a message without a view gets the default handling.
  if (!view || message == WM_NCDESTROY) {
    if (view) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  return view->Frame(message, wparam, lparam);
}

LRESULT CALLBACK WindowView::ClientProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* view = reinterpret_cast<WindowView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!view || message == WM_NCDESTROY) {
    if (view) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  return view->ClientMessage(message, wparam, lparam);
}

LRESULT WindowView::Frame(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      Layout();
      ClientResized();
      return 0;
    case WM_GETMINMAXINFO: {
      const SIZE client = MinimumClient();
      if (client.cx <= 0 || client.cy <= 0) break;
      RECT bar{};
      GetWindowRect(status_, &bar);
      RECT outer{0, 0, client.cx, client.cy + (IsWindowVisible(status_) ? bar.bottom - bar.top : 0)};
      AdjustWindowRectEx(&outer, kFrameStyle, FALSE, 0);
      auto& limits = *reinterpret_cast<MINMAXINFO*>(lparam);
      limits.ptMinTrackSize.x = std::max<LONG>(limits.ptMinTrackSize.x, outer.right - outer.left);
      limits.ptMinTrackSize.y = std::max<LONG>(limits.ptMinTrackSize.y, outer.bottom - outer.top);
      return 0;
    }
    case WM_CLOSE:
      if (closing_for_good_) break;
      {
        // The window's thread decides whether it closes.
        runtime::Input input;
        input.kind = runtime::InputKind::CloseRequest;
        Post(std::move(input));
      }
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (WindowKey(message, wparam, lparam, Keys::Claimed) || WindowKey(message, wparam, lparam, Keys::Left)) return 0;
      break;
    case WM_SYSCHAR:
      if (wparam != L' ') return 0;
      break;
    case WM_TIMER:
      if (wparam == kHintTimer) {
        HideHint();
        return 0;
      }
      break;
    case WM_ENABLE:
      if (wparam && pending_focus_) PostMessageW(frame_, kFocusAgain, 0, 0);
      break;
    case kFocusAgain:
      if (pending_focus_ && IsWindow(pending_focus_) && IsWindowEnabled(frame_)) {
        const bool was = applying_;
        applying_ = true;
        SetFocus(pending_focus_);
        applying_ = was;
        if (GetFocus() == pending_focus_) pending_focus_ = nullptr;
      }
      return 0;
    case WM_ACTIVATE:
      // A tip belongs to the window the person works in: another window
      // taking the focus takes it away.
      if (LOWORD(wparam) == WA_INACTIVE) HideTips();
      if (LOWORD(wparam) != WA_INACTIVE && pending_focus_) PostMessageW(frame_, kFocusAgain, 0, 0);
      // The focus comes back to the control that had it last, or that the
      // window asked for while it was not active (under a message box); a
      // window that opens without asking has it on its first control, so
      // that its keys work at once.
      if (LOWORD(wparam) != WA_INACTIVE && !focus_) focus_ = NextInTabOrder(nullptr, false);
      if (LOWORD(wparam) != WA_INACTIVE && focus_ && IsWindow(focus_) && IsWindowVisible(focus_)) {
        SetFocus(focus_);
        return 0;
      }
      break;
    default: break;
  }
  return DefWindowProcW(frame_, message, wparam, lparam);
}

LRESULT WindowView::ClientMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (ControlView* view = ControlOf(reinterpret_cast<HWND>(lparam))) view->Command(HIWORD(wparam));
      return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (ControlView* view = ControlOf(header->hwndFrom)) {
        if (const std::optional<LRESULT> answer = view->Notify(*header)) return *answer;
      }
      break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      auto* dc = reinterpret_cast<HDC>(wparam);
      ControlView* view = ControlOf(reinterpret_cast<HWND>(lparam));
      if (view) {
        if (HBRUSH brush = view->Colours(dc)) return reinterpret_cast<LRESULT>(brush);
      }
      if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
        // A check box or caption stands on what is under it: a sheet's face,
        // or the window's colour.
        const runtime::ControlSnapshot* control = view && snapshot_ ? snapshot_->Find(view->Number()) : nullptr;
        if (control && control->parent != 0) {
          // On a sheet, its page as the sheet draws it (the system's theme
          // may draw it in another colour than the face of buttons, or in a
          // gradient), laid so that it meets the page around the control.
          if (HWND sheet = SheetUnder(*control)) {
            if (HBRUSH page = PageBrush(sheet)) {
              POINT origin{0, 0}, inner{0, 0};
              ClientToScreen(sheet, &origin);
              ClientToScreen(view->Handle(), &inner);
              SetBrushOrgEx(dc, origin.x - inner.x, origin.y - inner.y, nullptr);
              SetBkMode(dc, TRANSPARENT);
              return reinterpret_cast<LRESULT>(page);
            }
          }
          SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
          return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        if (snapshot_ && runtime::IsColour(snapshot_->background)) {
          SetBkColor(dc, static_cast<COLORREF>(snapshot_->background));
          return reinterpret_cast<LRESULT>(background_);
        }
      }
      break;
    }
    case WM_ERASEBKGND: {
      RECT area{};
      GetClientRect(client_, &area);
      FillRect(reinterpret_cast<HDC>(wparam), &area, background_ ? background_ : GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    default: break;
  }
  return DefWindowProcW(client_, message, wparam, lparam);
}

}  // namespace win32display
