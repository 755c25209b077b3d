#include "runtime/window/CloseWindows.h"

#include <map>
#include <thread>

#include "runtime/display/Display.h"
#include "runtime/display/DisplaySlot.h"
#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"

namespace runtime {

bool CloseEveryWindow(std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  // A window that is slow to close is asked again now and then, not at
  // every look.
  constexpr std::chrono::milliseconds kAskAgain(200);
  std::map<std::uint64_t, std::chrono::steady_clock::time_point> asked;
  for (;;) {
    // The boxes first: a thread in a box takes no close request.
    for (const auto& request : OpenMessageBoxes()) AnswerMessage(request->id, ClosedAnswer(*request));
    const std::vector<OpenWindow> open = OpenWindows();
    if (open.empty()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) return false;
    for (const OpenWindow& window : open) {
      auto [at, first] = asked.try_emplace(window.window, now);
      if (!first && now - at->second < kAskAgain) continue;
      at->second = now;
      Post(event::kCloseWindow, 0, window.thread);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void EndDesktop(std::chrono::milliseconds deadline) {
  const detail::TakenDesktop taken = detail::TakeDesktop("the desktop has ended");
  if (taken.display == nullptr) return;
  // The windows close through their own threads, so that each procedure
  // ends as it would; what is still open at the deadline is left unseen.
  CloseEveryWindow(deadline);
  detail::CloseTakenDesktop(taken);
}

}  // namespace runtime
