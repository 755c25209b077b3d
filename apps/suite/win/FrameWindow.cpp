/*
 * Shows a native window with two buttons, a list of notices and a status bar, and turns runtime
 * messages for this thread into window messages. The constructor builds the controls and then
 * installs a waker; a posting thread goes through it to queue one kTakeMessages, which Proc passes
 * to Take and TakeMessages drains into the list and trees_. The buttons reach OpenTree and
 * ShowTrees through WM_COMMAND, and both work on trees_. Closing only hides the window and sets
 * closed_, which makes Run return; the window itself lives until the destructor, which removes the
 * waker first.
 */
#include "apps/suite/win/FrameWindow.h"

#include <commctrl.h>

#include <algorithm>

#include "apps/host/TreeNotices.h"
#include "display/win32/Text.h"
#include "runtime/thread/Thread.h"
#include "tavrix/module/Interface.h"

namespace suitewin {
namespace {

constexpr wchar_t kFrameClass[] = L"TavrixSuiteFrame";
// In the WM_APP range, which Windows leaves to applications, so it cannot be taken for a system
// message.
constexpr UINT kTakeMessages = WM_APP + 20;
constexpr int kAdministration = 101;
constexpr int kShowTree = 102;
constexpr int kNotices = 103;
// The client area in dialog units: two buttons, the caption and some ten
// lines of notices.
constexpr int kClientWidth = 330, kClientHeight = 180;

std::wstring Number(std::int64_t value) { return std::to_wstring(value); }

// The control is made with no size or place; Layout gives it both. For a child window the menu
// parameter carries the control's id, which comes back in WM_COMMAND.
HWND Child(HWND parent, const wchar_t* window_class, const wchar_t* text, DWORD style, int id) {
  return CreateWindowExW(window_class == std::wstring(L"LISTBOX") ? WS_EX_CLIENTEDGE : 0, window_class, text,
                         WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

void AddTip(HWND tips, HWND parent, HWND control, const wchar_t* text) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // The tool is named by its window handle, and the tooltip subclasses that window to see the
  // mouse itself, so the message loop relays nothing to it.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = parent;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<wchar_t*>(text);
  SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace

FrameWindow::FrameWindow(hostkit::TreeHost& host, HICON icon) : host_(host) {
  // A window class is registered once for the process; the static keeps a second frame from
  // registering it again.
  static const bool registered = [] {
    WNDCLASSEXW frame{};
    frame.cbSize = sizeof frame;
    frame.lpfnWndProc = &FrameWindow::Proc;
    frame.hInstance = GetModuleHandleW(nullptr);
    frame.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    frame.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    frame.lpszClassName = kFrameClass;
    return RegisterClassExW(&frame) != 0;
  }();
  (void)registered;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  font_ = CreateFontIndirectW(&metrics.lfMessageFont);
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font_);
  TEXTMETRICW text{};
  SIZE letters{};
  GetTextMetricsW(screen, &text);
  GetTextExtentPoint32W(screen, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  // The 52 letters divided by 26 give twice the average width, and adding 1 before halving rounds
  // it: 416 pixels give 16, then 8. At least 1 is kept so that no measure in Layout shrinks to
  // nothing.
  unit_x_ = std::max(1, static_cast<int>((letters.cx / 26 + 1) / 2));
  unit_y_ = std::max(1, static_cast<int>(text.tmHeight));
  // The frame's size in dialog units of its font, as its controls are laid
  // out: a larger font (more dots per inch) makes a larger frame.
  constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  // With units of 8 and 16 pixels the client area is 660 by 360. AdjustWindowRectEx then moves the
  // edges outwards, which can make left and top negative, so the size is taken as a difference.
  RECT outer{0, 0, MulDiv(kClientWidth, unit_x_, 4), MulDiv(kClientHeight, unit_y_, 8)};
  AdjustWindowRectEx(&outer, kStyle, FALSE, WS_EX_CONTROLPARENT);
  // Passing this lets Proc store the object during WM_NCCREATE. frame_ is still null until the
  // call returns, so the messages sent during creation get the default handling.
  frame_ = CreateWindowExW(WS_EX_CONTROLPARENT, kFrameClass, L"TAVRIX", kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                           outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                           GetModuleHandleW(nullptr), this);
  if (icon) {
    SendMessageW(frame_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(frame_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  administration_ = Child(frame_, L"BUTTON", L"&Administraci\u00f3n", WS_TABSTOP | BS_PUSHBUTTON, kAdministration);
  show_tree_ = Child(frame_, L"BUTTON", L"&Mostrar \u00e1rbol", WS_TABSTOP | BS_PUSHBUTTON, kShowTree);
  // The caption names the pane for a screen reader and gives it its mnemonic.
  caption_ = Child(frame_, L"STATIC", L"A&visos recibidos por el hilo 1", SS_LEFT, 0);
  // Created right after the caption, since a static control's mnemonic moves the focus to the next
  // control in order.
  notices_ = Child(frame_, L"LISTBOX", L"", WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, kNotices);
  // The status bar is there from the start, so that the first message does
  // not lay the window out again under the person's eyes.
  status_ = Child(frame_, STATUSCLASSNAMEW, L"", SBARS_SIZEGRIP, 0);
  for (HWND child : {administration_, show_tree_, caption_, notices_, status_}) {
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
  // Owned by the frame, so DestroyWindow on the frame takes the tooltip with it and no handle has
  // to be kept.
  HWND tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0,
                              0, frame_, nullptr, GetModuleHandleW(nullptr), nullptr);
  AddTip(tips, frame_, administration_, L"Abre el \u00e1rbol de administraci\u00f3n en un hilo nuevo");
  AddTip(tips, frame_, show_tree_, L"Vuelve a mostrar los \u00e1rboles ocultos");

  Layout();

  // The waker runs on the posting thread: it only asks the frame to take its messages.
  HWND frame = frame_;
  runtime::SetInboxWaker([this, frame] {
    // Only the first message of a burst finds the flag false and posts; the others rely on that
    // wake until TakeMessages clears the flag.
    if (!wake_due_.exchange(true)) PostMessageW(frame, kTakeMessages, 0, 0);
  });
  TakeMessages();  // what came before the waker
}

FrameWindow::~FrameWindow() {
  // Once this returns the waker is not running and will not run again.
  runtime::SetInboxWaker({});
  // Messages sent while the window is being destroyed now find no object in Proc and get the
  // default handling.
  SetWindowLongPtrW(frame_, GWLP_USERDATA, 0);
  DestroyWindow(frame_);
  // Deleted after the window, because the controls use the font until they are gone.
  DeleteObject(font_);
}

LRESULT CALLBACK FrameWindow::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* frame = reinterpret_cast<FrameWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // The pointer is null before WM_NCCREATE and after the destructor has cleared it. frame_ is
  // checked too because Take passes it on to DefWindowProcW.
  if (!frame || !frame->frame_) return DefWindowProcW(hwnd, message, wparam, lparam);
  return frame->Take(message, wparam, lparam);
}

LRESULT FrameWindow::Take(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      // The ids matter as well as the code: IsDialogMessageW turns Enter and Esc into commands
      // whose high word is also 0, and these must press neither button.
      if (HIWORD(wparam) == BN_CLICKED && LOWORD(wparam) == kAdministration) OpenTree();
      if (HIWORD(wparam) == BN_CLICKED && LOWORD(wparam) == kShowTree) ShowTrees();
      return 0;
    case WM_SIZE: Layout(); return 0;
    case kTakeMessages: TakeMessages(); return 0;
    case WM_CLOSE:
      // The window is not destroyed here, so its handle stays valid for whoever uses it after Run
      // returns.
      closed_ = true;
      ShowWindow(frame_, SW_HIDE);
      // The loop sees it at its next message, whoever sent this one.
      PostMessageW(frame_, WM_NULL, 0, 0);
      return 0;
    default: return DefWindowProcW(frame_, message, wparam, lparam);
  }
}

void FrameWindow::Layout() {
  // status_ is the last of the controls to be created, so once it is set all those moved below
  // exist.
  if (!status_) return;
  RECT area{};
  GetClientRect(frame_, &area);
  // On WM_SIZE a status bar places itself along the parent's bottom edge whatever the parameters,
  // so this comes before its height is measured.
  SendMessageW(status_, WM_SIZE, 0, 0);
  // The status bar paints only what a resize uncovers: its size grip would
  // stay where the corner was.
  InvalidateRect(status_, nullptr, TRUE);
  RECT bar{};
  GetWindowRect(status_, &bar);
  // In dialog units of the frame's font, as the system's dialogs are laid out.
  auto x = [this](int units) { return MulDiv(units, unit_x_, 4); };
  auto y = [this](int units) { return MulDiv(units, unit_y_, 8); };
  const int margin = x(7);
  MoveWindow(administration_, margin, y(7), x(70), y(14), TRUE);
  MoveWindow(show_tree_, margin + x(74), y(7), x(70), y(14), TRUE);
  MoveWindow(caption_, margin, y(27), area.right - 2 * margin, y(9), TRUE);
  const int top = y(38);
  // The rectangle of the bar is in screen coordinates, so only its height is used. The list ends 4
  // units above the bar, and its size is held at 0 when the frame is too small for it.
  const int bottom = area.bottom - (bar.bottom - bar.top) - y(4);
  MoveWindow(notices_, margin, top, std::max(0, static_cast<int>(area.right) - 2 * margin), std::max(0, bottom - top),
             TRUE);
}

void FrameWindow::Run(HANDLE end) {
  ShowWindow(frame_, SW_SHOW);
  MSG message;
  while (!closed_) {
    if (end != nullptr) {
      // MWMO_INPUTAVAILABLE also wakes for input that was already in the queue. Without it,
      // messages left behind after one PeekMessageW could wait until new input came.
      const DWORD woke = MsgWaitForMultipleObjectsEx(1, &end, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      if (woke == WAIT_OBJECT_0) {
        end = nullptr;  // it stays set: once is enough
        // Sent, not posted: closed_ is already true when this returns, and the loop ends at its
        // next test.
        SendMessageW(frame_, WM_CLOSE, 0, 0);
        continue;
      }
      // A wake may be for a message sent from another thread, which is delivered inside
      // PeekMessageW and leaves nothing to take.
      if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) continue;
      if (message.message == WM_QUIT) return;
    } else if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
      return;
    }
    // What it handles it has also dispatched, so dispatching again would process the message
    // twice.
    if (IsDialogMessageW(frame_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void FrameWindow::TakeMessages() {
  // Cleared before the inbox is emptied: a message that arrives after the last TryMessage then
  // posts a new wake. Cleared afterwards, it could be left lying with no wake due.
  wake_due_.store(false);
  while (const std::optional<runtime::Message> message = runtime::TryMessage()) Take(*message);
}

void FrameWindow::Take(const runtime::Message& message) {
  const hostkit::TreeNotice notice = hostkit::NoticeOf(message);
  // A notice may carry a thread, a line, both or neither. A thread already entered by OpenTree
  // stays in the set once.
  if (notice.tree) trees_.insert(*notice.tree);
  if (!notice.line.empty()) Notice(win32display::Wide(notice.line));
}

void FrameWindow::Notice(const std::wstring& text) {
  const LRESULT at = SendMessageW(notices_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  // Scrolls so that the newest line is in view.
  SendMessageW(notices_, LB_SETTOPINDEX, static_cast<WPARAM>(at), 0);
}

void FrameWindow::Status(const std::wstring& text) {
  SendMessageW(status_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void FrameWindow::OpenTree() {
  const runtime::ThreadNumber thread = host_.OpenTree();
  if (thread == runtime::kNoThread) {
    Status(L"No se pudo iniciar el \u00e1rbol");
    return;
  }
  // Entered at once, so that ShowTrees can reach the thread before its own notice has been taken.
  trees_.insert(thread);
  Status(L"\u00c1rbol iniciado en el hilo " + Number(thread));
}

void FrameWindow::ShowTrees() {
  int shown = 0;
  for (runtime::ThreadNumber thread : TreeThreads()) {
    runtime::Post(tavrix::kShowTreeEvent, 0, thread);
    // Counts the threads posted to, not the trees that were hidden.
    ++shown;
  }
  Status(shown == 0 ? std::wstring(L"No hay ning\u00fan \u00e1rbol abierto")
                    : L"Mostrar \u00e1rbol: " + Number(shown) + L" hilo(s)");
}

// trees_ keeps threads that have ended; they are filtered out here on each call, so callers get a
// fresh copy of those alive now.
std::set<runtime::ThreadNumber> FrameWindow::TreeThreads() const {
  std::set<runtime::ThreadNumber> alive;
  for (runtime::ThreadNumber thread : trees_) {
    if (runtime::IsAlive(thread)) alive.insert(thread);
  }
  return alive;
}

}  // namespace suitewin
