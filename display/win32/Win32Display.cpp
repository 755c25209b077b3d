#include "display/win32/Win32Display.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <set>

#include "display/win32/DisplayModule.h"
#include "display/win32/ImageLibrary.h"
#include "display/win32/MessageBoxes.h"
#include "display/win32/WindowView.h"
#include "runtime/display/NoteQueue.h"

namespace win32display {

using runtime::DisplayNote;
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
  ImageLibrary images;
  std::map<std::uint64_t, std::unique_ptr<WindowView>> views;
  std::vector<std::uint64_t> opened;  // window ids in the order they opened
  std::unique_ptr<MessageBoxes> boxes;
  // Showing the notes may wait for a box's thread with the messages flowing
  // (a window closing under its box), and that may bring the next wake: the
  // notes it finds wait for this turn to end, so that none overtakes another.
  bool draining = false;
  bool again = false;    // a wake came while draining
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
  private_->views.clear();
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
  if (display && message == MessageBoxes::kEnded) {
    if (display->private_->boxes && !display->private_->closing) {
      display->private_->boxes->Ended(static_cast<runtime::MessageId>(wparam));
    }
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void Win32Display::Flush() { Drain(); }

void Win32Display::Drain() {
  Private& p = *private_;
  if (p.closing) return;
  if (p.draining) {
    p.again = true;
    return;
  }
  p.draining = true;
  do {
    p.again = false;
    DrainRounds();
  } while (p.again && !p.closing);
  p.draining = false;
}

void Win32Display::DrainRounds() {
  Private& p = *private_;
  // What the windows' threads sent while the last notes were being shown is
  // shown in the same turn: a window's thread fills its lists right after it
  // opens, and its first frame shows them instead of being drawn empty and
  // then again. Bounded, so that a busy thread cannot hold the GUI thread;
  // what comes later has its own wake.
  constexpr int kRounds = 3;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<DisplayNote> notes = p.queue.TakeAll();
    if (notes.empty()) break;
    // A box already answered elsewhere (the console beside this display)
    // or given up by the runtime before it could be shown is not shown.
    std::set<runtime::MessageId> closed_already;
    for (const DisplayNote& note : notes) {
      if (const auto* closed = std::get_if<MessageClosedNote>(&note)) closed_already.insert(closed->id);
    }
    for (const DisplayNote& note : notes) {
      if (const auto* snapshot = std::get_if<std::shared_ptr<const runtime::WindowSnapshot>>(&note)) {
        const std::uint64_t id = (*snapshot)->id;
        std::unique_ptr<WindowView>& view = p.views[id];
        if (!view) {
          view = std::make_unique<WindowView>(id, p.images);
          p.opened.push_back(id);
        }
        view->Apply(*snapshot);
      } else if (const auto* request = std::get_if<std::shared_ptr<const runtime::MessageRequest>>(&note)) {
        if (closed_already.count((*request)->id) != 0) continue;
        WindowView* over = View((*request)->window);
        p.boxes->Open(*request, over && over->Visible() ? over->Handle() : nullptr);
      } else if (const auto* closed = std::get_if<MessageClosedNote>(&note)) {
        // Answered here, or the runtime stopped waiting (its window went).
        p.boxes->Dismiss(closed->id);
      } else {
        const std::uint64_t id = std::get<WindowClosedNote>(note).window;
        if (auto found = p.views.find(id); found != p.views.end()) {
          // A box over it goes first: its owner must outlive it.
          p.boxes->DismissOver(id);
          found->second->CloseForGood();
          p.views.erase(id);
          p.opened.erase(std::remove(p.opened.begin(), p.opened.end(), id), p.opened.end());
        }
      }
    }
  }
}

ImageLibrary& Win32Display::Images() { return private_->images; }

WindowView* Win32Display::View(std::uint64_t window) const {
  const auto found = private_->views.find(window);
  return found == private_->views.end() ? nullptr : found->second.get();
}

std::vector<WindowView*> Win32Display::Views() const {
  std::vector<WindowView*> views;
  for (std::uint64_t id : private_->opened) views.push_back(View(id));
  return views;
}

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
