// The event loop: the keyboard buffer first, then the thread's inbox, one
// event at a time.

#include <cstdlib>

#include "runtime/queue/FieldValue.h"
#include "runtime/queue/RecordLayout.h"
#include "runtime/window/Events.h"
#include "runtime/window/Keys.h"
#include "runtime/window/WindowPrivate.h"

namespace runtime {
namespace {

// Whether the person can reach the control: it and every control it lies on
// (its tab, the tab's sheet) shown and enabled.
bool Reachable(Window::Private& window, const ControlState& control) {
  const ControlState* at = &control;
  for (std::size_t depth = 0; at != nullptr && depth <= window.controls.size(); ++depth) {
    if (at->hidden || at->disabled) return false;
    const int parent = at->description->parent;
    at = parent == 0 || parent == at->description->number ? nullptr : window.FindControl(parent);
  }
  return true;
}

// Whether a list has the row a display names: 0 (no row) or one of the
// records of its queue.
bool HasRow(const ControlState& list, std::int32_t row) {
  if (row == 0) return true;
  const QueueBase* queue = list.Queue();
  return row > 0 && queue != nullptr && static_cast<std::size_t>(row) <= queue->Records();
}

// The button that `key` presses by its caption's mnemonic, among those the
// person can reach; the first of them in the description when several share it.
ControlState* MnemonicButton(Window::Private& window, int key) {
  if ((key & key::kAlt) == 0) return nullptr;
  for (ControlState& control : window.controls) {
    if (control.Kind() != ControlKind::Button || key::MnemonicKey(control.text) != key) continue;
    if (Reachable(window, control)) return &control;
  }
  return nullptr;
}

}  // namespace

bool Window::Accept() {
  Private& p = *private_;
  p.CheckOwner("Accept");
  if (p.closed) return false;
  if (p.open_event_due) {
    p.open_event_due = false;
    p.SetEvent(event::kOpenWindow, 0);
    return true;
  }
  for (;;) {
    while (!p.keyboard.empty()) {
      const int key = p.keyboard.front();
      p.keyboard.pop_front();
      if (p.TakeKey(key)) return true;
    }
    std::optional<runtime::Message> message = TryMessage();
    if (!message) {
      // About to wait: the display must show what the person will act on.
      p.PublishIfChanged();
      message = WaitMessage();
    }
    if (p.TakeMessage(*message)) return true;
  }
}

void Window::Private::SetEvent(int event_number, int control) {
  event = event_number;
  field = control;
  posted_by = kNoThread;
  accepted = event_number == event::kAccepted ? control : 0;
}

bool Window::Private::TakeKey(int key) {
  key_code = key;
  // A mouse code only becomes the current key: a queued double click does
  // not accept a list a second time by itself.
  if (key::IsMouseKey(key) || alerted.count(key) == 0) return false;
  SetEvent(event::kAlertKey, 0);
  return true;
}

bool Window::Private::TakeMessage(runtime::Message& message) {
  if (auto* posted = std::get_if<EventMessage>(&message)) {
    SetEvent(posted->event, posted->control);
    posted_by = posted->from;
    return true;
  }
  if (auto* notify = std::get_if<NotifyMessage>(&message)) {
    SetEvent(event::kNotify, 0);
    notify_code = notify->code;
    notify_thread = notify->from;
    notify_parameter = notify->parameter;
    return true;
  }
  const InputMessage& input = std::get<InputMessage>(message);
  // Input for another window of this thread: the person could not have
  // reached it while this one runs, so drop it.
  if (input.window != id) return false;
  return TakeInput(input.input);
}

bool Window::Private::TakeInput(const Input& input) {
  // A window that is not on the screen takes no input from the person.
  if (!shown || hidden || closed) return false;
  switch (input.kind) {
    case InputKind::Key:
      // A mnemonic presses its button: an accepted event of the button, as a
      // click is, and the key is the one the event came with. The focus stays
      // where it is, as it does on the screen. Keys the window puts in its
      // own keyboard buffer are not the person's and press nothing.
      if (ControlState* button = MnemonicButton(*this, input.key)) {
        key_code = input.key;
        SetEvent(event::kAccepted, button->description->number);
        return true;
      }
      return TakeKey(input.key);
    case InputKind::Resize:
      position.width = input.width;
      position.height = input.height;
      dirty = true;
      SetEvent(event::kResized, 0);
      return true;
    case InputKind::CloseRequest: SetEvent(event::kCloseWindow, 0); return true;
    default: break;
  }
  ControlState* control = FindControl(input.control);
  // A display should not send input for a control the person cannot use;
  // should one arrive all the same, it is dropped.
  if (control == nullptr || !Reachable(*this, *control)) return false;
  // Nor a row the list does not have: it would become a position in the
  // list's queue (0 leaves the list's row as it is).
  if (control->IsList() && !HasRow(*control, input.row)) return false;
  switch (input.kind) {
    case InputKind::Accept:
      if (control->IsList()) {
        if (input.row > 0) control->selected = input.row;
      } else if (control->Kind() == ControlKind::Entry || control->Kind() == ControlKind::Check) {
        SetScreenFromInput(*control, input.value);
        VariableFromScreen(*control);
      }
      focus = control->description->number;
      dirty = true;
      SetEvent(event::kAccepted, input.control);
      return true;
    case InputKind::Highlight:
      if (!control->IsList()) return false;
      control->selected = input.row;
      focus = control->description->number;
      dirty = true;
      SetEvent(event::kNewSelection, input.control);
      return true;
    case InputKind::Focus:
      // Where the focus really is, so that a later request to put it back is
      // told to the display as a change; it raises no event.
      focus = control->description->number;
      dirty = true;
      return false;
    case InputKind::Fold: {
      QueueBase* queue = control->Queue();
      const ListColumn* tree = control->format ? control->format->TreeColumn() : nullptr;
      if (queue == nullptr || tree == nullptr || queue->Layout() == nullptr || input.row < 1) return false;
      const FieldInfo* level = queue->Layout()->Field(static_cast<std::size_t>(tree->tree_field));
      const std::byte* record = queue->RecordBytes(static_cast<std::size_t>(input.row));
      if (level == nullptr || record == nullptr) return false;
      const FieldValue value = ReadField(record, *level);
      const auto* number = std::get_if<std::int64_t>(&value);
      if (number == nullptr) return false;
      const std::int64_t depth = std::llabs(*number);
      // The folded state lives in the level's sign; the record buffer is the
      // module's and stays as it is.
      queue->PutField(static_cast<std::size_t>(input.row), *level, FieldValue{input.folded ? -depth : depth});
      dirty = true;
      return false;
    }
    default: return false;
  }
}

}  // namespace runtime
