/*
 * Holds a window's state for the thread that opened it and answers that thread's reads and writes
 * of it. The constructor turns the description and the bindings into control states, then
 * registers the window and puts it on the thread's stack; Show() hands the first snapshot to a
 * display. After that the setters change the state and raise `dirty`, and do not call the display
 * themselves. Close() or the destructor takes the window off the display. Apart from the
 * constructor, Id, Owner, Description and Current, the Window methods here check the calling
 * thread before they touch anything.
 */
#include "runtime/window/Window.h"

#include <algorithm>
#include <string>

#include "runtime/base/Fatal.h"
#include "runtime/display/Display.h"
#include "runtime/display/WindowThreads.h"
#include "runtime/thread/Message.h"
#include "runtime/trace/Trace.h"
#include "runtime/window/DefaultSize.h"
#include "runtime/window/ThreadWindows.h"
#include "runtime/window/WindowPrivate.h"

namespace runtime {
namespace {

// Must not return: ListFormatOf and Control dereference, right after calling it, the very value
// they found empty.
[[noreturn]] void BrokenWindow(const WindowDescription& description, const std::string& what) {
  Fatal("window \"" + description.name + "\": " + what);
}

ListFormat ListFormatOf(const WindowDescription& window, const ControlDescription& control) {
  if (control.format.empty()) {
    // A list without a format shows the record's first field in one column.
    return ListFormat{{ListColumn{}}};
  }
  ListFormatError error;
  std::optional<ListFormat> format = ParseListFormat(control.format, &error);
  if (!format) {
    BrokenWindow(window, "list format \"" + control.format + "\" of " + control.name + " is malformed at " +
                             std::to_string(error.position) + ": " + error.reason);
  }
  return std::move(*format);
}

// Writes of the Hide attribute and of runtime attributes are traced as they
// happen: a display sees a window only once its loop waits again, after the
// whole sequence of an event has been written, so only a trace shows their
// order among the other things the thread does.
void TraceHide(WindowId window, int control, bool hidden) {
  Trace(TraceEvent{"hide", {{"hide", hidden}, {"control", control}, {"window", static_cast<std::int64_t>(window)}}});
}

void TraceAttribute(WindowId window, int control, int number, std::int64_t value) {
  Trace(TraceEvent{
      "attribute",
      {{"attribute", number}, {"control", control}, {"value", value}, {"window", static_cast<std::int64_t>(window)}}});
}

}  // namespace

// Null when the control is bound to something other than a queue, so callers test the result
// before use.
QueueBase* ControlState::Queue() const {
  const auto* queue = std::get_if<QueueBinding>(&binding.Get());
  return queue == nullptr ? nullptr : queue->queue;
}

void Window::Private::CheckOwner(const char* operation) const {
  const ThreadNumber caller = ThisThread();
  if (caller == owner) return;
  // A window's state belongs to its thread; touching it from another one is a
  // data race, so stop before it happens.
  Fatal("Window::" + std::string(operation) + " called on thread " + std::to_string(caller) + ", but window " +
        std::to_string(id) + " (\"" + description.name + "\") belongs to thread " + std::to_string(owner) +
        "; a window is used only by the thread that opened it");
}

ControlState* Window::Private::FindControl(int number) {
  // Descriptions number their controls 1, 2, ... in order, so the control is
  // almost always at its number's place; the map is for any other numbering.
  if (number >= 1 && static_cast<std::size_t>(number) <= controls.size()) {
    // Number 3 is looked for at index 2. If the controls are numbered 10 and 20, number 2 finds 20
    // at index 1, does not match, and goes on to the map.
    ControlState& in_place = controls[static_cast<std::size_t>(number) - 1];
    if (in_place.description->number == number) return &in_place;
  }
  // The map holds indexes into `controls`, not pointers, so its entries stay right while the
  // constructor is still appending.
  const auto found = by_number.find(number);
  return found == by_number.end() ? nullptr : &controls[found->second];
}

// For callers that need the control to exist: an unknown number stops the process, with
// `operation` naming the call in the message. FindControl is the one to use where a missing
// control is an ordinary answer.
ControlState& Window::Private::Control(int number, const char* operation) {
  ControlState* control = FindControl(number);
  if (control == nullptr) {
    BrokenWindow(description,
                 std::string(operation) + " of control " + std::to_string(number) + ", which the window does not have");
  }
  return *control;
}

// Casting const away is sound here because the lookup changes nothing and the result is const
// again for the caller.
const ControlState& Window::Private::Control(int number, const char* operation) const {
  return const_cast<Private*>(this)->Control(number, operation);
}

Window::Window(const WindowDescription& description, std::vector<std::pair<int, Binding>> bindings)
    : private_(std::make_unique<Private>(description)) {
  Private& p = *private_;
  p.id = detail::NextWindowId();
  p.owner = ThisThread();
  // The window's input and events come through its thread's inbox.
  Listen();
  p.title = description.title;
  p.position = {description.x.value_or(kDefaultWindowX), description.y.value_or(kDefaultWindowY), description.width,
                description.height};

  p.controls.reserve(description.controls.size());
  for (const ControlDescription& control : description.controls) {
    // The control is appended at the end of this pass, so the present size is the index it will
    // get. emplace refuses a number already in the map, which is how a duplicate is noticed.
    if (!p.by_number.emplace(control.number, p.controls.size()).second) {
      BrokenWindow(description, "two controls have the number " + std::to_string(control.number));
    }
    ControlState state;
    // Points into the caller's description instead of copying it, which is why the description has
    // to outlive the window.
    state.description = &control;
    const ResolvedPlace place = ResolvePlace(description, control);
    state.position = {place.x, place.y, place.width, place.height};
    state.text = control.text;
    // Parsed once, at opening, so a malformed format stops the process here and not at the first
    // drawing of the list.
    if (state.IsList()) state.format = ListFormatOf(description, control);
    if (control.kind == ControlKind::Entry && !control.picture.empty()) {
      state.picture = ParsePicture(control.picture);
    }
    p.controls.push_back(std::move(state));
  }
  // A binding for a number the description lacks stops the process; when a number is listed twice,
  // the later binding replaces the earlier.
  for (auto& [number, binding] : bindings) {
    p.Control(number, "binding").binding = binding;
  }
  // Has to follow the loop above: the screen values are taken from the variables, which the
  // controls know only once they are bound.
  for (ControlState& control : p.controls) p.ScreenFromVariable(control);

  // Comes last, so that the window is listed as open, and becomes Current() for its thread, only
  // with its state complete.
  detail::RegisterWindow(p.id, p.owner);
  detail::ThreadWindows().push_back(this);
}

Window::~Window() {
  Private& p = *private_;
  p.CheckOwner("~Window");
  // Null if the window was never given a display or if Close() has already moved it out, so the
  // display is not told twice.
  if (p.display) {
    p.display->Use([&](runtime::Display& display) { display.WindowClosed(p.id); });
  }
  detail::UnregisterWindow(p.id);
  std::vector<Window*>& windows = detail::ThreadWindows();
  // Windows need not be destroyed in the reverse order of opening, so the entry is searched for
  // and not popped: destroying A in [A, B] leaves [B].
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

WindowId Window::Id() const { return private_->id; }
ThreadNumber Window::Owner() const { return private_->owner; }
const WindowDescription& Window::Description() const { return private_->description; }

void Window::Show() {
  Private& p = *private_;
  p.CheckOwner("Show");
  // A second Show(), or one after Close(), does nothing, so the opening event is not made due
  // again.
  if (p.closed || p.shown) return;
  p.shown = true;
  p.open_event_due = true;
  std::shared_ptr<detail::DisplaySlot> display = detail::DisplayForShowing();
  // Without a display the window still counts as shown and its opening event stays due, so a
  // program can run its loop with no screen.
  if (!display) return;
  std::shared_ptr<const WindowSnapshot> snapshot = p.BuildSnapshot();
  for (ControlState& control : p.controls) {
    // The snapshot just built shows the queues as they are now. Noting their versions, and
    // clearing `dirty` below, marks that state as already sent.
    if (QueueBase* queue = control.Queue()) control.published_version = queue->Version();
  }
  p.dirty = false;
  p.display = std::move(display);
  p.display->Use([&](runtime::Display& on) { on.WindowOpened(std::move(snapshot)); });
}

bool Window::Shown() const {
  private_->CheckOwner("Shown");
  return private_->shown;
}

int Window::Event() const {
  private_->CheckOwner("Event");
  return private_->event;
}

int Window::Field() const {
  private_->CheckOwner("Field");
  return private_->field;
}

int Window::Accepted() const {
  private_->CheckOwner("Accepted");
  return private_->accepted;
}

int Window::KeyCode() const {
  private_->CheckOwner("KeyCode");
  return private_->key_code;
}

std::uint32_t Window::NotifyCode() const {
  private_->CheckOwner("NotifyCode");
  return private_->notify_code;
}

ThreadNumber Window::PostedBy() const {
  private_->CheckOwner("PostedBy");
  return private_->posted_by;
}

ThreadNumber Window::NotifyThread() const {
  private_->CheckOwner("NotifyThread");
  return private_->notify_thread;
}

std::int32_t Window::NotifyParameter() const {
  private_->CheckOwner("NotifyParameter");
  return private_->notify_parameter;
}

// Leaves the window on its thread's stack, which only the destructor takes it off, so Current()
// can still return a closed window.
void Window::Close() {
  Private& p = *private_;
  p.CheckOwner("Close");
  if (p.closed) return;
  p.closed = true;
  // A closed window is gone for the person: it leaves the screen and takes
  // no more input, though the object lives on until its owner releases it.
  detail::UnregisterWindow(p.id);
  // Moving the slot out empties p.display before the call, so the destructor finds nothing left to
  // tell.
  if (const std::shared_ptr<detail::DisplaySlot> display = std::move(p.display)) {
    display->Use([&](runtime::Display& on) { on.WindowClosed(p.id); });
  }
}

bool Window::Closed() const {
  private_->CheckOwner("Closed");
  return private_->closed;
}

void Window::Alert(int key) {
  private_->CheckOwner("Alert");
  // insert reports true only for a key that was not there yet, so alerting the same key again
  // causes no new snapshot. A new key does, because displays read the alerted keys from the
  // snapshot.
  private_->dirty |= private_->alerted.insert(key).second;
}

void Window::ClearAlerts() {
  private_->CheckOwner("ClearAlerts");
  // Tested before the clear; afterwards the set would be empty in any case and the change would go
  // unnoticed.
  private_->dirty |= !private_->alerted.empty();
  private_->alerted.clear();
}

bool Window::Alerted(int key) const {
  private_->CheckOwner("Alerted");
  return private_->alerted.count(key) != 0;
}

std::int32_t Window::Choice(int control) const {
  const Private& p = *private_;
  p.CheckOwner("Choice");
  const ControlState& state = p.Control(control, "Choice");
  return state.IsList() ? state.selected : 0;
}

// `row` is stored as given, with no check against the number of rows. On a control that is not a
// list it is ignored and just the focus moves.
void Window::Select(int control, std::int32_t row) {
  Private& p = *private_;
  p.CheckOwner("Select");
  ControlState& state = p.Control(control, "Select");
  if (state.IsList()) state.selected = row;
  p.focus = control;
  // The focus number alone cannot show a repeated request: selecting control 5 twice leaves it at
  // 5, while the count rises by two.
  ++p.focus_requests;
  p.dirty = true;
}

void Window::Select(int control) {
  Private& p = *private_;
  p.CheckOwner("Select");
  // Called for its check alone: an unknown number stops the process before the focus can point at
  // it.
  p.Control(control, "Select");
  p.focus = control;
  ++p.focus_requests;
  p.dirty = true;
}

int Window::Focus() const {
  private_->CheckOwner("Focus");
  return private_->focus;
}

void Window::Display(int control) {
  Private& p = *private_;
  p.CheckOwner("Display");
  if (control == 0) {
    for (ControlState& state : p.controls) p.ScreenFromVariable(state);
  } else {
    p.ScreenFromVariable(p.Control(control, "Display"));
  }
  p.dirty = true;
}

// The opposite direction to Display(): values go from the screen to the variables, so `dirty` is
// not raised here.
void Window::Update(int control) {
  Private& p = *private_;
  p.CheckOwner("Update");
  if (control == 0) {
    for (ControlState& state : p.controls) p.VariableFromScreen(state);
  } else {
    p.VariableFromScreen(p.Control(control, "Update"));
  }
}

void Window::PressKey(int key) {
  private_->CheckOwner("PressKey");
  private_->keyboard.push_back(key);
}

Position Window::GetPosition(int control) const {
  const Private& p = *private_;
  p.CheckOwner("GetPosition");
  return control == 0 ? p.position : p.Control(control, "GetPosition").position;
}

// A side passed as nullopt keeps its value: giving only y = 20 to a window at 0, 0 of 200 x 100
// leaves it at 0, 20 with the same size.
void Window::SetPosition(int control, std::optional<std::int32_t> x, std::optional<std::int32_t> y,
                         std::optional<std::int32_t> width, std::optional<std::int32_t> height) {
  Private& p = *private_;
  p.CheckOwner("SetPosition");
  // Has to stay a reference, since the writes below go through it into the window's or the
  // control's own state.
  Position& position = control == 0 ? p.position : p.Control(control, "SetPosition").position;
  if (x) position.x = *x;
  if (y) position.y = *y;
  if (width) position.width = *width;
  if (height) position.height = *height;
  p.dirty = true;
}

void Window::SetTitle(std::string_view title) {
  private_->CheckOwner("SetTitle");
  private_->title = std::string(title);
  private_->dirty = true;
}

std::string Window::Title() const {
  private_->CheckOwner("Title");
  return private_->title;
}

void Window::SetHide(int control, bool hidden) {
  Private& p = *private_;
  p.CheckOwner("SetHide");
  (control == 0 ? p.hidden : p.Control(control, "SetHide").hidden) = hidden;
  p.dirty = true;
  if (Tracing()) [[unlikely]]
    TraceHide(p.id, control, hidden);
}

bool Window::Hidden(int control) const {
  const Private& p = *private_;
  p.CheckOwner("Hidden");
  return control == 0 ? p.hidden : p.Control(control, "Hidden").hidden;
}

// Control 0 gets no case of its own: it is looked up like any number and stops the process unless
// the description has a control 0. Disabled(0) simply answers false.
void Window::SetDisable(int control, bool disabled) {
  Private& p = *private_;
  p.CheckOwner("SetDisable");
  // The window itself cannot be disabled; only its controls can.
  p.Control(control, "SetDisable").disabled = disabled;
  p.dirty = true;
}

bool Window::Disabled(int control) const {
  const Private& p = *private_;
  p.CheckOwner("Disabled");
  return control != 0 && p.Control(control, "Disabled").disabled;
}

// With control 0 this writes the same title as SetTitle().
void Window::SetText(int control, std::string_view text) {
  Private& p = *private_;
  p.CheckOwner("SetText");
  (control == 0 ? p.title : p.Control(control, "SetText").text) = std::string(text);
  p.dirty = true;
}

std::string Window::Text(int control) const {
  const Private& p = *private_;
  p.CheckOwner("Text");
  return control == 0 ? p.title : p.Control(control, "Text").text;
}

std::string Window::ScreenValue(int control) const {
  const Private& p = *private_;
  p.CheckOwner("ScreenValue");
  // There is no case for control 0 here, so the number must be one of the window's controls.
  const ControlState& state = p.Control(control, "ScreenValue");
  return state.IsList() ? std::to_string(state.selected) : state.screen;
}

void Window::SetAttribute(int control, int number, std::int64_t value) {
  Private& p = *private_;
  p.CheckOwner("SetAttribute");
  (control == 0 ? p.attributes : p.Control(control, "SetAttribute").attributes)[number] = value;
  // Writing a value that is already set leaves the map as it was; the count lets such a repeated
  // write be told from no write at all. It is kept for the window's attributes, not for those of
  // controls.
  if (control == 0) ++p.attribute_writes[number];
  p.dirty = true;
  if (Tracing()) [[unlikely]]
    TraceAttribute(p.id, control, number, value);
}

std::int64_t Window::Attribute(int control, int number) const {
  const Private& p = *private_;
  p.CheckOwner("Attribute");
  const std::map<int, std::int64_t>& attributes =
      control == 0 ? p.attributes : p.Control(control, "Attribute").attributes;
  const auto found = attributes.find(number);
  // Looked up without inserting, so reading adds no entry. An attribute set to 0 and one never set
  // read the same.
  return found == attributes.end() ? 0 : found->second;
}

// Unlike Show(), it does not clear `dirty` or note queue versions here, so asking for a snapshot
// does not count as sending one.
std::shared_ptr<const WindowSnapshot> Window::Snapshot() const {
  private_->CheckOwner("Snapshot");
  return private_->BuildSnapshot();
}

// Needs no owner check, because the stack it reads is the calling thread's own.
Window* Window::Current() {
  const std::vector<Window*>& windows = detail::ThreadWindows();
  return windows.empty() ? nullptr : windows.back();
}

}  // namespace runtime
