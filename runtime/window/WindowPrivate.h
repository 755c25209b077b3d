#pragma once
// The state behind a Window. Touched only by the window's owner thread, which
// every operation checks first, so nothing here is locked.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/display/DisplaySlot.h"
#include "runtime/display/Snapshot.h"
#include "runtime/text/Picture.h"
#include "runtime/window/ListRows.h"
#include "runtime/window/Window.h"

namespace runtime {

struct TAVRT_API ControlState {
  const ControlDescription* description = nullptr;
  Binding binding;
  std::optional<ListFormat> format;  // lists
  std::optional<Picture> picture;    // entries with a picture we know
  Position position;
  std::string text;
  std::string screen;  // entries and check boxes: what the person sees
  bool hidden = false;
  bool disabled = false;
  std::int32_t selected = 0;  // lists: the selected record, 0 none
  std::map<int, std::int64_t> attributes;
  // Lists: the rows last built, reused while the queue has not changed.
  mutable ListRows rows;
  // The queue's Version() when the window last went to the display.
  std::uint64_t published_version = 0;

  ControlKind Kind() const { return description->kind; }
  bool IsList() const { return Kind() == ControlKind::List || Kind() == ControlKind::DropList; }
  QueueBase* Queue() const;
};

struct TAVRT_API Window::Private {
  const WindowDescription& description;
  WindowId id = 0;
  ThreadNumber owner = kNoThread;

  std::vector<ControlState> controls;  // in the order of the description
  std::map<int, std::size_t> by_number;

  std::string title;
  Position position;
  bool shown = false;
  bool hidden = false;
  bool closed = false;
  // The display the window was shown on, from WindowOpened until
  // WindowClosed; null while it is on none.
  std::shared_ptr<detail::DisplaySlot> display;
  bool open_event_due = false;
  bool dirty = true;  // changed since the display last got a snapshot
  int focus = 0;
  std::uint64_t focus_requests = 0;  // Select() calls so far: each one moves the display's focus
  std::set<int> alerted;
  std::deque<int> keyboard;  // PressKey() codes not yet taken by the loop
  std::map<int, std::int64_t> attributes;
  std::map<int, std::uint64_t> attribute_writes;  // window attributes: writes so far

  int event = 0;
  int field = 0;
  int accepted = 0;
  int key_code = 0;
  std::uint32_t notify_code = 0;
  ThreadNumber notify_thread = kNoThread;
  ThreadNumber posted_by = kNoThread;  // of the current event
  std::int32_t notify_parameter = 0;

  mutable std::uint64_t snapshot_version = 0;
  // One copy of the records of each queue a list is bound to, shared by the
  // lists of that queue.
  mutable std::vector<QueueCopy> queue_copies;

  explicit Private(const WindowDescription& d) : description(d) {}

  // Stops the process when called off the owner thread.
  void CheckOwner(const char* operation) const;
  // The control with that number; stops the process for an unknown one.
  ControlState& Control(int number, const char* operation);
  const ControlState& Control(int number, const char* operation) const;
  ControlState* FindControl(int number);

  // Screen and variables (WindowValues.cpp).
  void ScreenFromVariable(ControlState& control);
  void VariableFromScreen(ControlState& control);
  void SetScreenFromInput(ControlState& control, std::string value);

  // Snapshots (WindowSnapshot.cpp).
  std::shared_ptr<const WindowSnapshot> BuildSnapshot() const;
  std::shared_ptr<const std::vector<RowSnapshot>> Rows(const ControlState& control) const;
  // Sends the display a snapshot when anything changed since the last one.
  void PublishIfChanged();

  // The loop (WindowLoop.cpp). Each returns true when the message became the
  // current event.
  bool TakeKey(int key);
  bool TakeMessage(runtime::Message& message);
  bool TakeInput(const Input& input);
  void SetEvent(int event_number, int control);
};

}  // namespace runtime
