#include "display/win32/MessageBoxes.h"

#include <algorithm>
#include <array>
#include <string>

#include "display/win32/DisplayModule.h"
#include "display/win32/Text.h"
#include "runtime/display/BoxLayout.h"
#include "runtime/display/Display.h"

namespace win32display {
namespace {

UINT IconStyle(runtime::MessageIcon icon) {
  switch (icon) {
    case runtime::MessageIcon::Exclamation: return MB_ICONEXCLAMATION;
    case runtime::MessageIcon::Information: return MB_ICONINFORMATION;
    case runtime::MessageIcon::Question: return MB_ICONQUESTION;
    case runtime::MessageIcon::Error: return MB_ICONERROR;
    case runtime::MessageIcon::None: break;
  }
  return 0;
}

}  // namespace

struct MessageBoxes::Open_ {
  std::shared_ptr<const runtime::MessageRequest> request;
  Layout layout;
  HWND owner = nullptr;
  HWND wake = nullptr;
  HANDLE thread = nullptr;
  std::atomic<HWND> box{nullptr};
  std::atomic<bool> dismissed{false};
  HHOOK hook = nullptr;  // the box's thread's
};

namespace {

thread_local MessageBoxes::Open_* this_box = nullptr;

// Closes the box as though its first button was pressed; the answer is not
// passed on, as the box was dismissed.
void CloseBox(HWND box, const MessageBoxes::Layout& layout) {
  const int id = layout.buttons.empty() ? IDOK : layout.buttons.front().first;
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

// The box's thread's hook: it sees the box come, gives its buttons their
// captions and lets the display find it.
LRESULT CALLBACK WatchBox(int code, WPARAM wparam, LPARAM lparam) {
  MessageBoxes::Open_* box = this_box;
  if (code == HCBT_ACTIVATE && box && !box->box.load()) {
    auto* hwnd = reinterpret_cast<HWND>(wparam);
    for (const auto& [id, button] : box->layout.buttons) {
      SetDlgItemTextW(hwnd, id, Wide(runtime::Caption(button)).c_str());
    }
    box->box.store(hwnd);
    if (box->dismissed.load()) {
      CloseBox(hwnd, box->layout);
    } else {
      PostMessageW(box->wake, MessageBoxes::kShown, static_cast<WPARAM>(box->request->id), 0);
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

MessageBoxes::Layout MessageBoxes::LayoutOf(const runtime::MessageRequest& request) {
  // Help is the system's own button beside the others.
  std::vector<runtime::Button> wanted = runtime::BoxButtons(request);
  const bool help = std::erase(wanted, runtime::Button::Help) != 0;
  const bool cancel = std::find(wanted.begin(), wanted.end(), runtime::Button::Cancel) != wanted.end();
  // The system's sets by their number of buttons; the one with Cancel last
  // where Cancel was asked for, so that Escape and the close box answer it.
  Layout layout;
  std::vector<int> ids;
  if (wanted.size() == 1) {
    layout.style = MB_OK;
    ids = {IDOK};
  } else if (wanted.size() == 2) {
    layout.style = cancel ? MB_OKCANCEL : MB_YESNO;
    ids = cancel ? std::vector<int>{IDOK, IDCANCEL} : std::vector<int>{IDYES, IDNO};
  } else {
    // Three and more: the system's boxes hold three, Cancel kept among them.
    if (wanted.size() > 3) {
      wanted.erase(wanted.begin() + (cancel ? 2 : 3), wanted.end() - (cancel ? 1 : 0));
    }
    layout.style = cancel ? MB_YESNOCANCEL : MB_ABORTRETRYIGNORE;
    ids = cancel ? std::vector<int>{IDYES, IDNO, IDCANCEL} : std::vector<int>{IDABORT, IDRETRY, IDIGNORE};
  }
  for (std::size_t i = 0; i < wanted.size(); ++i) layout.buttons.emplace_back(ids[i], wanted[i]);
  if (help) {
    layout.style |= MB_HELP;
    layout.buttons.emplace_back(IDHELP, runtime::Button::Help);
  }
  constexpr std::array<UINT, 4> kDefault{MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3, MB_DEFBUTTON4};
  for (std::size_t i = 0; i < layout.buttons.size() && i < kDefault.size(); ++i) {
    if (layout.buttons[i].second == request.default_button) layout.style |= kDefault[i];
  }
  layout.style |= IconStyle(request.icon);
  return layout;
}

MessageBoxes::MessageBoxes(HWND wake) : wake_(wake) {}

MessageBoxes::~MessageBoxes() {
  std::vector<HANDLE> threads;
  for (auto& [id, open] : open_) {
    open->dismissed = true;
    if (HWND box = open->box.load()) CloseBox(box, open->layout);
    threads.push_back(open->thread);
  }
  Wait(threads);
  for (auto& [id, open] : open_) {
    WaitForSingleObject(open->thread, INFINITE);
    CloseHandle(open->thread);
  }
}

void MessageBoxes::Open(std::shared_ptr<const runtime::MessageRequest> request, HWND owner) {
  auto open = std::make_unique<Open_>();
  open->layout = LayoutOf(*request);
  open->request = std::move(request);
  open->owner = owner;
  open->wake = wake_;
  Open_* started = open.get();
  const runtime::MessageId id = started->request->id;
  open_[id] = std::move(open);
  started->thread = CreateThread(nullptr, 0, &MessageBoxes::Run, started, 0, nullptr);
  if (!started->thread) {
    // No box can be shown: the runtime hears the answer of a box closed unanswered.
    runtime::AnswerMessage(id, runtime::ClosedAnswer(*started->request));
    open_.erase(id);
  }
}

DWORD WINAPI MessageBoxes::Run(void* data) {
  auto* open = static_cast<Open_*>(data);
  this_box = open;
  // The box is drawn with the controls the display's windows are drawn with.
  const ActivatedControls controls;
  // The box is made on this thread, which the hook watches.
  open->hook = SetWindowsHookExW(WH_CBT, &WatchBox, nullptr, GetCurrentThreadId());
  const runtime::MessageRequest& request = *open->request;
  const int pressed = MessageBoxW(open->owner, MessageText(request.text).c_str(), Wide(request.title).c_str(),
                                  open->layout.style | MB_SETFOREGROUND);
  if (open->hook) UnhookWindowsHookEx(open->hook);
  if (!open->dismissed.load()) {
    // Closed without a button, or with one the box did not offer: the runtime's answer for that.
    runtime::Button answer = runtime::ClosedAnswer(request);
    for (const auto& [id, button] : open->layout.buttons) {
      if (id == pressed) answer = button;
    }
    runtime::AnswerMessage(request.id, answer);
  }
  open->box.store(nullptr);
  PostMessageW(open->wake, kEnded, static_cast<WPARAM>(request.id), 0);
  return 0;
}

void MessageBoxes::Dismiss(runtime::MessageId id) {
  const auto found = open_.find(id);
  if (found == open_.end()) return;
  Open_& open = *found->second;
  open.dismissed = true;
  if (HWND box = open.box.load()) CloseBox(box, open.layout);
}

void MessageBoxes::DismissOver(std::uint64_t window) {
  std::vector<HANDLE> threads;
  for (auto& [id, open] : open_) {
    if (open->request->window != window) continue;
    Dismiss(id);
    threads.push_back(open->thread);
  }
  Wait(threads);
}

void MessageBoxes::Wait(std::vector<HANDLE> threads) {
  // The boxes' threads ask this thread's windows for things as the boxes
  // close: its messages keep flowing while it waits. A box's end reaped
  // meanwhile (Ended) closes its handle, so the wait holds copies.
  for (HANDLE& thread : threads) {
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &copy, SYNCHRONIZE, FALSE, 0);
    thread = copy;
  }
  std::erase(threads, nullptr);
  while (!threads.empty()) {
    const DWORD woke =
        MsgWaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), FALSE, INFINITE, QS_ALLINPUT);
    if (woke == WAIT_FAILED) break;
    if (woke < WAIT_OBJECT_0 + threads.size()) {
      CloseHandle(threads[woke - WAIT_OBJECT_0]);
      threads.erase(threads.begin() + (woke - WAIT_OBJECT_0));
      continue;
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  for (HANDLE thread : threads) CloseHandle(thread);
}

void MessageBoxes::Ended(runtime::MessageId id) {
  const auto found = open_.find(id);
  if (found == open_.end()) return;
  WaitForSingleObject(found->second->thread, INFINITE);  // past its last message
  CloseHandle(found->second->thread);
  open_.erase(found);
}

void MessageBoxes::Shown(runtime::MessageId id) {
  if (HWND box = Box(id)) SetForegroundWindow(box);
}

HWND MessageBoxes::Box(runtime::MessageId id) const {
  const auto found = open_.find(id);
  HWND box = found == open_.end() ? nullptr : found->second->box.load();
  return box && IsWindow(box) ? box : nullptr;
}

HWND MessageBoxes::BoxOver(std::uint64_t window) const {
  for (const auto& [id, open] : open_) {
    if (open->request->window == window && !open->dismissed.load()) {
      // Its thread forgets it a moment after the box has gone.
      if (HWND box = open->box.load(); box && IsWindow(box)) return box;
    }
  }
  return nullptr;
}

}  // namespace win32display
