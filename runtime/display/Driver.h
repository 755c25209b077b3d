#pragma once
// Acts on the windows of a HeadlessDisplay as a person would, and reads back
// what the person would see. Each action checks that the person could do it
// now (the window shown and not hidden, the control shown and enabled, no
// message box open over the window, the row shown in the list) and otherwise
// refuses with a reason and changes nothing. Actions only queue input: call
// WaitIdle() to let the windows' threads act on it.
//
// Any thread may use a driver; actions from one thread arrive in order.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/display/HeadlessDisplay.h"

namespace runtime {

// The outcome of an action: empty when done, else why it was refused.
struct TAVRT_API Refusal {
  std::string reason;
};
using ActionResult = std::optional<Refusal>;

class TAVRT_API Driver {
 public:
  explicit Driver(HeadlessDisplay& display);

  // Reading.
  std::vector<std::shared_ptr<const WindowSnapshot>> Windows() const;
  // HeadlessDisplay::Layout(): grows whenever a window opens or closes.
  std::uint64_t Layout() const;
  std::shared_ptr<const WindowSnapshot> Window(std::uint64_t id) const;
  // The window opened last on `thread` that is still open.
  std::shared_ptr<const WindowSnapshot> WindowOf(ThreadNumber thread) const;
  // The window opened first on `thread` that is still open.
  std::shared_ptr<const WindowSnapshot> FirstWindowOf(ThreadNumber thread) const;
  // The message box open over a window, if any.
  std::shared_ptr<const MessageRequest> MessageOver(std::uint64_t window) const;
  std::vector<std::shared_ptr<const MessageRequest>> Messages() const;

  // Acting. `control` is a control number of the window.
  ActionResult Type(std::uint64_t window, int control,
                    std::string_view latin1_text);                              // replaces the entry's text, then Enter
  ActionResult Tick(std::uint64_t window, int control, bool ticked);            // clicks a check box into that state
  ActionResult Press(std::uint64_t window, int control);                        // a button
  ActionResult Highlight(std::uint64_t window, int control, std::int32_t row);  // moves a list's highlight
  // Double click on a row: moves the highlight there first when it is
  // elsewhere (a new selection), then confirms it (accepted).
  ActionResult Confirm(std::uint64_t window, int control, std::int32_t row);
  ActionResult Fold(std::uint64_t window, int control, std::int32_t row, bool folded);
  ActionResult PressKey(std::uint64_t window, int key);
  ActionResult Resize(std::uint64_t window, std::int32_t width, std::int32_t height);
  ActionResult Close(std::uint64_t window);
  ActionResult Answer(MessageId message, Button button);  // the button must be offered
  ActionResult CloseMessage(MessageId message);           // closes the box without a button

  // Waits until every runtime thread is idle; false when the deadline passed.
  bool WaitIdle(std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;

 private:
  HeadlessDisplay& display_;
};

}  // namespace runtime
