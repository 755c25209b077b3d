#pragma once
// A display for the fuzz targets that drive a tree window on their own
// thread: it draws nothing and answers every message box at once, from
// within MessageOpened, with the next answer of a script (No once the script
// is used up), so that the window's thread never waits for a person. It keeps
// every box it was shown, for the target to compare with what it expected.
//
// The runtime calls it on the windows' threads; the target reads and sets it
// on its own. Its state is guarded by one lock, so any thread may call it.

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/display/Display.h"

namespace fuzz {

class AnsweringDisplay final : public runtime::Display {
 public:
  // The process's display, installed on first use and kept to the end.
  static AnsweringDisplay& Installed();

  void SetAnswers(std::deque<runtime::Button> answers);
  // The boxes shown since the last call, oldest first.
  std::vector<runtime::MessageRequest> TakeMessages();

  void WindowOpened(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override;
  void WindowChanged(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override;
  void WindowClosed(std::uint64_t window) override;
  void MessageOpened(std::shared_ptr<const runtime::MessageRequest> request) override;
  void MessageClosed(runtime::MessageId id) override;

 private:
  std::mutex mutex_;
  std::deque<runtime::Button> answers_;            // guarded by mutex_
  std::vector<runtime::MessageRequest> messages_;  // guarded by mutex_
};

}  // namespace fuzz
