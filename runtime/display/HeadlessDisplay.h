#pragma once
// A display without a screen: it keeps the latest snapshot of every window and
// the open message boxes, for a script or a test to read and answer (through
// Driver.h). Thread-safe: the runtime calls it from the windows' threads while
// a driver reads it from another.

#include <memory>
#include <vector>

#include "runtime/display/Display.h"

namespace runtime {

class HeadlessDisplay final : public Display {
 public:
  HeadlessDisplay();
  ~HeadlessDisplay() override;

  void WindowOpened(std::shared_ptr<const WindowSnapshot> snapshot) override;
  void WindowChanged(std::shared_ptr<const WindowSnapshot> snapshot) override;
  void WindowClosed(std::uint64_t window) override;
  void MessageOpened(std::shared_ptr<const MessageRequest> request) override;
  void MessageClosed(MessageId id) override;

  // Latest snapshots of the open windows, in the order they were opened.
  std::vector<std::shared_ptr<const WindowSnapshot>> Windows() const;
  std::shared_ptr<const WindowSnapshot> Window(std::uint64_t id) const;  // nullptr when closed
  // The open message boxes, oldest first.
  std::vector<std::shared_ptr<const MessageRequest>> Messages() const;

 private:
  struct Private;
  std::unique_ptr<Private> private_;
};

}  // namespace runtime
