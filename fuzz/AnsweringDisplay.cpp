#include "fuzz/AnsweringDisplay.h"

namespace fuzz {

AnsweringDisplay& AnsweringDisplay::Installed() {
  // Never destroyed: windows of the last input may still report to it while
  // the process ends.
  static AnsweringDisplay* const display = [] {
    auto* created = new AnsweringDisplay;
    runtime::SetDisplay(created);
    return created;
  }();
  return *display;
}

void AnsweringDisplay::SetAnswers(std::deque<runtime::Button> answers) {
  std::lock_guard lock(mutex_);
  answers_ = std::move(answers);
}

std::vector<runtime::MessageRequest> AnsweringDisplay::TakeMessages() {
  std::lock_guard lock(mutex_);
  return std::exchange(messages_, {});
}

void AnsweringDisplay::WindowOpened(std::shared_ptr<const runtime::WindowSnapshot>) {}
void AnsweringDisplay::WindowChanged(std::shared_ptr<const runtime::WindowSnapshot>) {}
void AnsweringDisplay::WindowClosed(std::uint64_t) {}

void AnsweringDisplay::MessageOpened(std::shared_ptr<const runtime::MessageRequest> request) {
  runtime::Button answer = runtime::Button::No;
  {
    std::lock_guard lock(mutex_);
    messages_.push_back(*request);
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.pop_front();
    }
  }
  // The runtime knows the box before it tells a display, so the answer may
  // come before the window's thread starts to wait for it.
  runtime::AnswerMessage(request->id, answer);
}

void AnsweringDisplay::MessageClosed(runtime::MessageId) {}

}  // namespace fuzz
