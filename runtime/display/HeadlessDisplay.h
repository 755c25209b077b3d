#pragma once
// A display without a screen: it keeps the latest snapshot of every window and
// the open message boxes, for a script or a test to read and answer (through
// Driver.h). Thread-safe: the runtime calls it from the windows' threads while
// a driver reads it from another. Opening, changing, closing and finding one
// window, by its id or by its thread, cost the same however many windows are
// open, and windows of different threads seldom wait for each other.

#include <memory>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/display/Display.h"

namespace runtime {

class TAVRT_API HeadlessDisplay final : public Display {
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
  // A number that grows whenever a window opens or closes: read before
  // Windows(), so long as it stays the same that list holds the same windows.
  std::uint64_t Layout() const;
  std::shared_ptr<const WindowSnapshot> Window(std::uint64_t id) const;  // nullptr when closed
  // The window opened last on `thread` that is still open; nullptr for none.
  std::shared_ptr<const WindowSnapshot> LastWindowOf(ThreadNumber thread) const;
  // The window opened first on `thread` that is still open; nullptr for none.
  std::shared_ptr<const WindowSnapshot> FirstWindowOf(ThreadNumber thread) const;
  // The open message boxes, oldest first.
  std::vector<std::shared_ptr<const MessageRequest>> Messages() const;
  std::shared_ptr<const MessageRequest> Message(MessageId id) const;  // nullptr when not open
  // The oldest message box open over `window`; nullptr for none.
  std::shared_ptr<const MessageRequest> MessageOver(std::uint64_t window) const;

 private:
  struct Private;
  std::unique_ptr<Private> private_;
};

}  // namespace runtime
