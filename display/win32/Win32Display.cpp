#include "display/win32/Win32Display.h"

#include <commctrl.h>

#include <algorithm>

#include "display/win32/DisplayModule.h"
#include "display/win32/ImageLibrary.h"
#include "display/win32/MessageBoxes.h"
#include "display/win32/WindowView.h"
#include "runtime/display/NoteDrain.h"
#include "runtime/display/NoteQueue.h"
#include "runtime/display/ViewsInOrder.h"

namespace win32display {

using runtime::MessageClosedNote;
using runtime::NoteQueue;
using runtime::WindowClosedNote;
namespace {

constexpr wchar_t kWakeClass[] = L"TavrixDisplayWake";
constexpr UINT kDrain = WM_APP + 1;

}  // namespace

struct Win32Display::Private {
  NoteQueue queue;      // the one part that runtime threads touch; locked inside
  HWND wake = nullptr;  // a message-only window of the GUI thread; PostMessage is for any thread
  // Everything below is the GUI thread's.
  // Showing the notes may wait for a box's thread with the messages flowing
  // (a window closing under its box), and that may bring the next wake,
  // which the drain folds into the one that runs.
  runtime::NoteDrain drain;
  ImageLibrary images;
  runtime::ViewsInOrder<WindowView> views;
  std::unique_ptr<MessageBoxes> boxes;
  bool closing = false;  // the display is going: the notes are no more shown
};

Win32Display::Win32Display() : private_(std::make_unique<Private>()) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TREEVIEW_CLASSES | ICC_TAB_CLASSES |
                                                     ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  static const bool registered = [] {
    WNDCLASSEXW wake{};
    wake.cbSize = sizeof wake;
    wake.lpfnWndProc = &Win32Display::WakeProc;
    wake.hInstance = DisplayModule();
    wake.lpszClassName = kWakeClass;
    return RegisterClassExW(&wake) != 0;
  }();
  (void)registered;
  private_->wake = CreateWindowExW(0, kWakeClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, DisplayModule(), nullptr);
  SetWindowLongPtrW(private_->wake, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  private_->boxes = std::make_unique<MessageBoxes>(private_->wake);
}

Win32Display::~Win32Display() {
  private_->closing = true;
  private_->boxes.reset();
  private_->views.Clear();
  SetWindowLongPtrW(private_->wake, GWLP_USERDATA, 0);
  DestroyWindow(private_->wake);
}

void Win32Display::WindowOpened(std::shared_ptr<const runtime::WindowSnapshot> snapshot) {
  if (private_->queue.Push(std::move(snapshot)) == NoteQueue::Wake::Needed) PostMessageW(private_->wake, kDrain, 0, 0);
}
void Win32Display::WindowChanged(std::shared_ptr<const runtime::WindowSnapshot> snapshot) {
  if (private_->queue.Push(std::move(snapshot)) == NoteQueue::Wake::Needed) PostMessageW(private_->wake, kDrain, 0, 0);
}
void Win32Display::WindowClosed(std::uint64_t window) {
  if (private_->queue.Push(WindowClosedNote{window}) == NoteQueue::Wake::Needed) {
    PostMessageW(private_->wake, kDrain, 0, 0);
  }
}
void Win32Display::MessageOpened(std::shared_ptr<const runtime::MessageRequest> request) {
  if (private_->queue.Push(std::move(request)) == NoteQueue::Wake::Needed) PostMessageW(private_->wake, kDrain, 0, 0);
}
void Win32Display::MessageClosed(runtime::MessageId id) {
  if (private_->queue.Push(MessageClosedNote{id}) == NoteQueue::Wake::Needed) {
    PostMessageW(private_->wake, kDrain, 0, 0);
  }
}

LRESULT CALLBACK Win32Display::WakeProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* display = reinterpret_cast<Win32Display*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (display && message == kDrain) {
    display->Drain();
    return 0;
  }
  if (display && message == MessageBoxes::kShown) {
    if (display->private_->boxes && !display->private_->closing) {
      display->private_->boxes->Shown(static_cast<runtime::MessageId>(wparam));
    }
    return 0;
  }
  if (display && message == MessageBoxes::kEnded) {
    if (display->private_->boxes && !display->private_->closing) {
      display->private_->boxes->Ended(static_cast<runtime::MessageId>(wparam));
    }
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void Win32Display::Flush() { Drain(); }

// The order of the notes and which of them show are the runtime's
// (NoteDrain); this is how each one shows with the system's windows.
class Win32Display::Shower final : public runtime::NoteShower {
 public:
  explicit Shower(Private& p) : p_(p) {}

  void ShowWindow(const std::shared_ptr<const runtime::WindowSnapshot>& snapshot) override {
    const std::uint64_t id = snapshot->id;
    p_.views.FindOrMake(id, [&] { return std::make_unique<WindowView>(id, p_.images); }).Apply(snapshot);
  }
  void CloseWindow(std::uint64_t window) override {
    WindowView* view = p_.views.Find(window);
    if (!view) return;
    // A box over it goes first: its owner must outlive it.
    p_.boxes->DismissOver(window);
    view->CloseForGood();
    p_.views.Take(window);
  }
  void OpenMessage(const std::shared_ptr<const runtime::MessageRequest>& request) override {
    WindowView* over = p_.views.Find(request->window);
    p_.boxes->Open(request, over && over->Visible() ? over->Handle() : nullptr);
  }
  void CloseMessage(runtime::MessageId id) override { p_.boxes->Dismiss(id); }

 private:
  Private& p_;
};

void Win32Display::Drain() {
  if (private_->closing) return;
  Shower shower(*private_);
  private_->drain.Drain(private_->queue, shower);
}

ImageLibrary& Win32Display::Images() { return private_->images; }

WindowView* Win32Display::View(std::uint64_t window) const { return private_->views.Find(window); }

std::vector<WindowView*> Win32Display::Views() const { return private_->views.All(); }

HWND Win32Display::MessageBoxOver(std::uint64_t window) const { return private_->boxes->BoxOver(window); }

bool PumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Woken by the next message, or after a few milliseconds for a `done`
    // that other threads make true.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<long long>(left.count(), 5)), QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return true;
}

}  // namespace win32display
