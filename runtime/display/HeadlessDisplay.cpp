#include "runtime/display/HeadlessDisplay.h"

#include <algorithm>
#include <mutex>

namespace runtime {

struct HeadlessDisplay::Private {
  mutable std::mutex mutex;
  // Latest snapshot of each open window, in the order the windows opened.
  std::vector<std::shared_ptr<const WindowSnapshot>> windows;  // guarded by mutex
  // Open message boxes, oldest first.
  std::vector<std::shared_ptr<const MessageRequest>> messages;  // guarded by mutex

  auto FindWindow(std::uint64_t id) {
    return std::find_if(windows.begin(), windows.end(),
                        [id](const auto& snapshot) { return snapshot->id == id; });
  }
};

HeadlessDisplay::HeadlessDisplay() : private_(std::make_unique<Private>()) {}
HeadlessDisplay::~HeadlessDisplay() = default;

void HeadlessDisplay::WindowOpened(std::shared_ptr<const WindowSnapshot> snapshot) {
  std::lock_guard lock(private_->mutex);
  const auto found = private_->FindWindow(snapshot->id);
  if (found != private_->windows.end()) {
    *found = std::move(snapshot);
  } else {
    private_->windows.push_back(std::move(snapshot));
  }
}

void HeadlessDisplay::WindowChanged(std::shared_ptr<const WindowSnapshot> snapshot) {
  std::lock_guard lock(private_->mutex);
  const auto found = private_->FindWindow(snapshot->id);
  // A change of a window that was never opened here (or has closed) has
  // nothing to show.
  if (found == private_->windows.end()) return;
  if ((*found)->version < snapshot->version) *found = std::move(snapshot);
}

void HeadlessDisplay::WindowClosed(std::uint64_t window) {
  std::lock_guard lock(private_->mutex);
  const auto found = private_->FindWindow(window);
  if (found != private_->windows.end()) private_->windows.erase(found);
}

void HeadlessDisplay::MessageOpened(std::shared_ptr<const MessageRequest> request) {
  std::lock_guard lock(private_->mutex);
  private_->messages.push_back(std::move(request));
}

void HeadlessDisplay::MessageClosed(MessageId id) {
  std::lock_guard lock(private_->mutex);
  std::erase_if(private_->messages, [id](const auto& request) { return request->id == id; });
}

std::vector<std::shared_ptr<const WindowSnapshot>> HeadlessDisplay::Windows() const {
  std::lock_guard lock(private_->mutex);
  return private_->windows;
}

std::shared_ptr<const WindowSnapshot> HeadlessDisplay::Window(std::uint64_t id) const {
  std::lock_guard lock(private_->mutex);
  const auto found = private_->FindWindow(id);
  return found == private_->windows.end() ? nullptr : *found;
}

std::vector<std::shared_ptr<const MessageRequest>> HeadlessDisplay::Messages() const {
  std::lock_guard lock(private_->mutex);
  return private_->messages;
}

}  // namespace runtime
