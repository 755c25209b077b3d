/*
 * Turns what a person would do into input queued for the window's thread, or into a Refusal that
 * says why it cannot be done. An action on a window starts with CheckWindow, which fetches the
 * snapshot; CheckControl, CheckKind and CheckRow then test against that same snapshot what the
 * action needs, and Send posts the input. The first check that refuses ends the action before
 * anything is queued. The window's thread runs on meanwhile, so a snapshot may be out of date by
 * the time the input is posted, and Send reports a window that has gone since. Message boxes take
 * their own way, through AnswerMessage.
 */
#include "runtime/display/Driver.h"

#include <string>

#include "runtime/display/RowsInSight.h"

namespace runtime {
namespace {

std::string WindowName(std::uint64_t id) { return "window " + std::to_string(id); }
// Gives "control 4 (Save)" for a named control 4 and plain "control 4" for one without a name.
std::string ControlName(const ControlSnapshot& control) {
  return "control " + std::to_string(control.number) +
         (control.name.empty() ? std::string() : " (" + control.name + ")");
}

Refusal Refuse(std::string reason) { return Refusal{std::move(reason)}; }

// A drop list has rows and a selected row too, so the row actions take both kinds.
bool IsList(const ControlSnapshot& control) {
  return control.kind == ControlKind::List || control.kind == ControlKind::DropList;
}

// What the person would need before acting on a window at all.
ActionResult CheckWindow(const HeadlessDisplay& display, std::uint64_t id,
                         std::shared_ptr<const WindowSnapshot>& snapshot) {
  // The snapshot goes out through the caller's pointer because CheckControl hands out pointers to
  // controls that belong to it; the caller must hold it for as long as it uses them.
  snapshot = display.Window(id);
  if (snapshot == nullptr) return Refuse(WindowName(id) + " is closed or was never opened");
  if (!snapshot->shown) return Refuse(WindowName(id) + " is not shown");
  if (snapshot->hidden) return Refuse(WindowName(id) + " is hidden");
  // A window opened later on the same thread takes that thread's input, so
  // the person cannot reach the one below it.
  if (const auto top = display.LastWindowOf(snapshot->thread); top != nullptr && top->id != id) {
    // With windows 3 and 5 open on one thread, 5 opened last, any action on 3 is refused here. If
    // the window closed after the lookup above, there may be no last window at all; the check then
    // lets the action pass and Send refuses it.
    return Refuse(WindowName(id) + " is behind " + WindowName(top->id) + " of the same thread");
  }
  if (const auto message = display.MessageOver(id)) {
    return Refuse("a message box (message " + std::to_string(message->id) + ") is open over " + WindowName(id));
  }
  return std::nullopt;
}

// The control must exist and be shown and enabled, and so must the tab and
// sheet it lies on.
ActionResult CheckControl(const WindowSnapshot& window, int number, const ControlSnapshot*& control) {
  // The walk below moves up from the control through its parents, and `control` keeps pointing at
  // the one asked for, so that a refusal can name both it and the parent that blocks it.
  control = window.Find(number);
  if (control == nullptr) return Refuse(WindowName(window.id) + " has no control " + std::to_string(number));
  const ControlSnapshot* at = control;
  // A chain of parents without a loop has at most as many links as the window has controls, so the
  // depth limit ends the walk even if parents point at each other in a circle. For button 7 on
  // sheet 3 of tab 2 the walk tests 7, then 3, then 2.
  for (std::size_t depth = 0; at != nullptr && depth <= window.controls.size(); ++depth) {
    if (at->hidden) {
      return Refuse(ControlName(*control) + " is hidden" +
                    (at == control ? std::string() : " (" + ControlName(*at) + " is hidden)"));
    }
    if (at->disabled) {
      return Refuse(ControlName(*control) + " is disabled" +
                    (at == control ? std::string() : " (" + ControlName(*at) + " is disabled)"));
    }
    // Parent 0, or a control that is its own parent, marks the top of the chain. A parent number
    // that the window does not know ends the walk as well, and the control then passes.
    at = at->parent == 0 || at->parent == at->number ? nullptr : window.Find(at->parent);
  }
  return std::nullopt;
}

// The caller works out `fits`; `what` completes the sentence "control 4 is not ...", so it needs
// its article.
ActionResult CheckKind(const ControlSnapshot& control, bool fits, const char* what) {
  if (fits) return std::nullopt;
  return Refuse(ControlName(control) + " is not " + what);
}

// The row must be one of the list's rows and, in a tree, in sight: not
// hidden under a folded branch other than the selected row's.
ActionResult CheckRow(const ControlSnapshot& list, std::int32_t row) {
  // A list without a row table counts as having 0 rows, so every row is out of range and the table
  // is not touched.
  const std::size_t count = list.rows == nullptr ? 0 : list.rows->size();
  // Rows count from 1. With 3 rows, 1 to 3 pass. Row 0 has to be caught by the first test: it
  // would pass the second, and the index below would wrap around.
  if (row < 1 || static_cast<std::size_t>(row) > count) {
    return Refuse("row " + std::to_string(row) + " of " + ControlName(list) + " is out of range (" +
                  std::to_string(count) + " rows)");
  }
  // Comes after the range test because `drawn` is indexed by the row less 1: row 3 reads element
  // 2.
  if (!InSight(list).drawn[static_cast<std::size_t>(row) - 1]) {
    return Refuse("row " + std::to_string(row) + " of " + ControlName(list) +
                  " is not shown: a branch above it is folded");
  }
  return std::nullopt;
}

// Fields not set here keep the defaults of Input. Control 0 stands for input to the window as a
// whole, such as a key or a new size.
Input InputOf(InputKind kind, int control = 0) {
  Input input;
  input.kind = kind;
  input.control = control;
  return input;
}

Input RowInput(InputKind kind, int control, std::int32_t row) {
  Input input = InputOf(kind, control);
  input.row = row;
  return input;
}

// Success means only that the input is queued, not that the window has acted on it. The refusal
// covers a window that closed between the snapshot and this call.
ActionResult Send(std::uint64_t window, Input input) {
  if (!PostInput(window, std::move(input))) return Refuse(WindowName(window) + " is closed");
  return std::nullopt;
}

}  // namespace

// Keeps only a reference, so the display must outlive the driver.
Driver::Driver(HeadlessDisplay& display) : display_(display) {}

std::vector<std::shared_ptr<const WindowSnapshot>> Driver::Windows() const { return display_.Windows(); }

std::uint64_t Driver::Layout() const { return display_.Layout(); }

std::shared_ptr<const WindowSnapshot> Driver::Window(std::uint64_t id) const { return display_.Window(id); }

std::shared_ptr<const WindowSnapshot> Driver::WindowOf(ThreadNumber thread) const {
  return display_.LastWindowOf(thread);
}

std::shared_ptr<const WindowSnapshot> Driver::FirstWindowOf(ThreadNumber thread) const {
  return display_.FirstWindowOf(thread);
}

std::shared_ptr<const MessageRequest> Driver::MessageOver(std::uint64_t window) const {
  return display_.MessageOver(window);
}

std::vector<std::shared_ptr<const MessageRequest>> Driver::Messages() const { return display_.Messages(); }

ActionResult Driver::Type(std::uint64_t window, int control, std::string_view latin1_text) {
  std::shared_ptr<const WindowSnapshot> snapshot;
  const ControlSnapshot* entry = nullptr;
  if (auto refused = CheckWindow(display_, window, snapshot)) return refused;
  if (auto refused = CheckControl(*snapshot, control, entry)) return refused;
  if (auto refused = CheckKind(*entry, entry->kind == ControlKind::Entry, "an entry")) return refused;
  // A max_length of 0 sets no limit. Latin-1 has one byte per character, so the byte count is the
  // character count: with a limit of 10, a text of 10 passes and one of 11 is refused.
  if (entry->max_length != 0 && latin1_text.size() > entry->max_length) {
    return Refuse("a text of " + std::to_string(latin1_text.size()) + " characters is longer than " +
                  ControlName(*entry) + " takes (" + std::to_string(entry->max_length) + ", picture " + entry->picture +
                  ")");
  }
  return Send(window, [&] {
    Input input = InputOf(InputKind::Accept, control);
    input.value = std::string(latin1_text);
    return input;
  }());
}

// Sends the value the check box itself holds for the wanted state, not a plain yes or no. The
// current state is not compared, so ticking a ticked box still queues an Accept.
ActionResult Driver::Tick(std::uint64_t window, int control, bool ticked) {
  std::shared_ptr<const WindowSnapshot> snapshot;
  const ControlSnapshot* check = nullptr;
  if (auto refused = CheckWindow(display_, window, snapshot)) return refused;
  if (auto refused = CheckControl(*snapshot, control, check)) return refused;
  if (auto refused = CheckKind(*check, check->kind == ControlKind::Check, "a check box")) return refused;
  return Send(window, [&] {
    Input input = InputOf(InputKind::Accept, control);
    input.value = ticked ? check->true_value : check->false_value;
    return input;
  }());
}

ActionResult Driver::Press(std::uint64_t window, int control) {
  std::shared_ptr<const WindowSnapshot> snapshot;
  const ControlSnapshot* button = nullptr;
  if (auto refused = CheckWindow(display_, window, snapshot)) return refused;
  if (auto refused = CheckControl(*snapshot, control, button)) return refused;
  if (auto refused = CheckKind(*button, button->kind == ControlKind::Button, "a button")) return refused;
  // Entries, check boxes and confirmed rows use Accept as well; a button's carries neither a value
  // nor a row.
  return Send(window, InputOf(InputKind::Accept, control));
}

ActionResult Driver::Highlight(std::uint64_t window, int control, std::int32_t row) {
  std::shared_ptr<const WindowSnapshot> snapshot;
  const ControlSnapshot* list = nullptr;
  if (auto refused = CheckWindow(display_, window, snapshot)) return refused;
  if (auto refused = CheckControl(*snapshot, control, list)) return refused;
  if (auto refused = CheckKind(*list, IsList(*list), "a list")) return refused;
  if (auto refused = CheckRow(*list, row)) return refused;
  return Send(window, RowInput(InputKind::Highlight, control, row));
}

ActionResult Driver::Confirm(std::uint64_t window, int control, std::int32_t row) {
  std::shared_ptr<const WindowSnapshot> snapshot;
  const ControlSnapshot* list = nullptr;
  if (auto refused = CheckWindow(display_, window, snapshot)) return refused;
  if (auto refused = CheckControl(*snapshot, control, list)) return refused;
  if (auto refused = CheckKind(*list, IsList(*list), "a list")) return refused;
  if (auto refused = CheckRow(*list, row)) return refused;
  // The first click of a double click moves the highlight.
  if (list->selected != row) {
    // The highlight must be queued before the Accept, so that the window's thread sees the row
    // selected before it is confirmed. With row 2 selected in the snapshot, confirming row 5
    // queues Highlight 5 and then Accept 5, while confirming row 2 queues only the Accept.
    if (auto refused = Send(window, RowInput(InputKind::Highlight, control, row))) {
      return refused;
    }
  }
  return Send(window, RowInput(InputKind::Accept, control, row));
}

ActionResult Driver::Fold(std::uint64_t window, int control, std::int32_t row, bool folded) {
  std::shared_ptr<const WindowSnapshot> snapshot;
  const ControlSnapshot* list = nullptr;
  if (auto refused = CheckWindow(display_, window, snapshot)) return refused;
  if (auto refused = CheckControl(*snapshot, control, list)) return refused;
  // The format is tested before HasTree() is called on it, since a list may have none.
  if (auto refused = CheckKind(*list, IsList(*list) && list->format && list->format->HasTree(), "a tree list")) {
    return refused;
  }
  if (auto refused = CheckRow(*list, row)) return refused;
  // Relies on CheckRow: only a row that passed it proves that the row table exists and that row -
  // 1 lies inside it.
  if (!(*list->rows)[row - 1].has_children) {
    return Refuse("row " + std::to_string(row) + " of " + ControlName(*list) + " has no branch to fold");
  }
  return Send(window, [&] {
    Input input = RowInput(InputKind::Fold, control, row);
    input.folded = folded;
    return input;
  }());
}

// Goes to the window and names no control; the key number is passed on unchecked.
ActionResult Driver::PressKey(std::uint64_t window, int key) {
  std::shared_ptr<const WindowSnapshot> snapshot;
  if (auto refused = CheckWindow(display_, window, snapshot)) return refused;
  return Send(window, [&] {
    Input input = InputOf(InputKind::Key);
    input.key = key;
    return input;
  }());
}

ActionResult Driver::Resize(std::uint64_t window, std::int32_t width, std::int32_t height) {
  std::shared_ptr<const WindowSnapshot> snapshot;
  if (auto refused = CheckWindow(display_, window, snapshot)) return refused;
  // 0 is the least size a window takes (the tree's list then has no room at
  // all); a negative size is no size.
  if (width < 0 || height < 0) {
    return Refuse("a window cannot be made " + std::to_string(width) + " by " + std::to_string(height));
  }
  return Send(window, [&] {
    Input input = InputOf(InputKind::Resize);
    input.width = width;
    input.height = height;
    return input;
  }());
}

ActionResult Driver::Close(std::uint64_t window) {
  std::shared_ptr<const WindowSnapshot> snapshot;
  if (auto refused = CheckWindow(display_, window, snapshot)) return refused;
  // Only asks the window to close: it is still open when this returns.
  return Send(window, InputOf(InputKind::CloseRequest));
}

ActionResult Driver::Answer(MessageId message, Button button) {
  const auto request = display_.Message(message);
  if (request == nullptr) return Refuse("message " + std::to_string(message) + " is not open");
  // The offered buttons are bits of one number. If bits 1 and 4 are offered, the number is 5, and
  // a button with bit 2 is refused because 5 & 2 is 0.
  if (button == Button::None || (request->buttons & unsigned(button)) == 0) {
    return Refuse(std::string("button ") + Name(button) + " is not offered by message " + std::to_string(message));
  }
  // The box may have been answered or closed since it was looked up, so this second refusal is
  // needed although the request was found.
  if (!AnswerMessage(message, button)) return Refuse("message " + std::to_string(message) + " is closed");
  return std::nullopt;
}

// Finds the box by its own id and skips CheckWindow, which would refuse the window for the very
// box that is to be closed. ClosedAnswer picks the answer from the request, as it does when a
// display slot retires.
ActionResult Driver::CloseMessage(MessageId message) {
  const auto request = display_.Message(message);
  if (request == nullptr) return Refuse("message " + std::to_string(message) + " is not open");
  if (!AnswerMessage(message, ClosedAnswer(*request))) {
    return Refuse("message " + std::to_string(message) + " is closed");
  }
  return std::nullopt;
}

// The runtime:: prefix reaches the free function; without it the member would call itself.
bool Driver::WaitIdle(std::chrono::milliseconds deadline) const { return runtime::WaitIdle(deadline); }

}  // namespace runtime
