// Building the immutable pictures of a window that displays get, and sending
// them when something changed.

#include "runtime/display/Display.h"
#include "runtime/window/WindowPrivate.h"

namespace runtime {

// Lists bound to the same queue share one QueueCopy, found by the queue's address and added on
// first use. A list without a queue passes a null copy on. The format is dereferenced unchecked,
// so call this only for a control that has one.
std::shared_ptr<const std::vector<RowSnapshot>> Window::Private::Rows(const ControlState& control) const {
  const QueueBase* queue = control.Queue();
  QueueCopy* copy = nullptr;
  if (queue != nullptr) {
    for (QueueCopy& candidate : queue_copies) {
      if (candidate.Queue() == queue) copy = &candidate;
    }
    if (copy == nullptr) copy = &queue_copies.emplace_back(*queue);
  }
  return control.rows.Of(copy, *control.format);
}

std::shared_ptr<const WindowSnapshot> Window::Private::BuildSnapshot() const {
  auto snapshot = std::make_shared<WindowSnapshot>();
  snapshot->id = id;
  snapshot->thread = owner;
  // Counted up before use, so the first snapshot is version 1 and no two of this window's
  // snapshots share a number.
  snapshot->version = ++snapshot_version;
  snapshot->name = description.name;
  snapshot->title = title;
  snapshot->shown = shown;
  snapshot->hidden = hidden;
  snapshot->x = position.x;
  snapshot->y = position.y;
  snapshot->width = position.width;
  snapshot->height = position.height;
  snapshot->font = description.font;
  snapshot->background = description.background;
  snapshot->icon = description.icon;
  snapshot->focus = focus;
  snapshot->focus_requests = focus_requests;
  snapshot->alerted_keys.assign(alerted.begin(), alerted.end());
  snapshot->attributes = attributes;
  snapshot->attribute_writes = attribute_writes;
  snapshot->controls.reserve(controls.size());
  for (const ControlState& control : controls) {
    const ControlDescription& d = *control.description;
    ControlSnapshot& out = snapshot->controls.emplace_back();
    out.number = d.number;
    out.name = d.name;
    out.kind = d.kind;
    out.parent = d.parent;
    out.x = control.position.x;
    out.y = control.position.y;
    out.width = control.position.width;
    out.height = control.position.height;
    out.text = control.text;
    // A list's value is its selected record's number as text: record 3 gives "3", no selection
    // gives "0".
    out.value = control.IsList() ? std::to_string(control.selected) : control.screen;
    out.hidden = control.hidden;
    out.disabled = control.disabled;
    out.tip = d.tip;
    out.message = d.message;
    out.accessible_name = d.accessible_name;
    out.picture = d.picture;
    out.icon = d.icon;
    out.cursor = d.cursor;
    out.font = d.font;
    out.background = d.background;
    out.foreground = d.foreground;
    // The same defaults as TrueValue and FalseValue in WindowValues.cpp; they must agree, since
    // `value` above holds one of those texts for a check box filled from its variable.
    out.true_value = d.true_value.empty() && d.kind == ControlKind::Check ? "1" : d.true_value;
    out.false_value = d.false_value.empty() && d.kind == ControlKind::Check ? "0" : d.false_value;
    out.max_length = control.picture ? control.picture->width : 0;
    out.drop_rows = d.drop_rows;
    out.format = control.format;
    if (control.IsList()) {
      out.rows = Rows(control);
      out.selected = control.selected;
    }
    out.attributes = control.attributes;
  }
  return snapshot;
}

// Queue changes do not set `dirty`, so each control's queue version is compared too. Without a
// display it returns before clearing anything, and the changes stay pending until there is one.
void Window::Private::PublishIfChanged() {
  if (!display) return;
  bool changed = dirty;
  for (const ControlState& control : controls) {
    if (QueueBase* queue = control.Queue(); queue != nullptr && queue->Version() != control.published_version) {
      changed = true;
    }
  }
  if (!changed) return;
  std::shared_ptr<const WindowSnapshot> snapshot = BuildSnapshot();
  // Recorded per control, even where two share a queue. If the queue is at 5 and the control still
  // at 4, every later call would publish again until this sets it to 5.
  for (ControlState& control : controls) {
    if (QueueBase* queue = control.Queue()) control.published_version = queue->Version();
  }
  dirty = false;
  display->Use([&](runtime::Display& on) { on.WindowChanged(std::move(snapshot)); });
}

}  // namespace runtime
