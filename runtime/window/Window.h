#pragma once
// A window opened from a description on the calling thread, which owns it:
// every operation must be called on that thread, and the runtime stops the
// process loudly when another thread tries. A window is not on the screen
// until Show(). Its event loop, Accept(), hands out one event at a time from
// the thread's inbox; the current event is read with Event(), Field(),
// Accepted() and KeyCode(). Events and input for the thread are handled by the
// window opened last on it; input for another window of the same thread is
// dropped, as the person could not have reached it.
//
// The screen is a display's business: the window sends a display (Display.h)
// an immutable snapshot whenever it changed and its loop is about to wait, and
// before a modal message.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/description/WindowDescription.h"
#include "runtime/display/MessageBox.h"
#include "runtime/thread/Message.h"
#include "runtime/window/Binding.h"

namespace runtime {

struct WindowSnapshot;

struct TAVRT_API Position {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

class TAVRT_API Window {
 public:
  // Opens `description` on the calling thread with each listed control bound
  // to its variable. The description must outlive the window.
  explicit Window(const WindowDescription& description, std::vector<std::pair<int, Binding>> bindings = {});
  ~Window();  // closes the window and takes it off the screen
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  WindowId Id() const;
  ThreadNumber Owner() const;
  const WindowDescription& Description() const;

  // Puts the window on the screen; its loop then starts with event::kOpenWindow.
  void Show();
  bool Shown() const;

  // The event loop. Waits for the next event and makes it current; returns
  // false once the window has been closed.
  bool Accept();
  int Event() const;
  int Field() const;     // control of the current event; 0 for a window event
  int Accepted() const;  // control of the current accepted event; 0 otherwise
  int KeyCode() const;   // the last key pressed or taken from the keyboard buffer
  // The thread that posted the current event (Post); kNoThread when the event
  // came from the person through a display, or from the window itself.
  ThreadNumber PostedBy() const;
  // Of the current event::kNotify.
  std::uint32_t NotifyCode() const;
  ThreadNumber NotifyThread() const;
  std::int32_t NotifyParameter() const;
  // Ends the loop: the next Accept() returns false.
  void Close();
  bool Closed() const;

  // Alerted keys reach the loop as event::kAlertKey window events.
  void Alert(int key);
  void ClearAlerts();
  bool Alerted(int key) const;

  // The selected row of a list (a record number), 0 when none.
  std::int32_t Choice(int control) const;
  // Selects `row` of a list and gives it the focus; raises no event.
  void Select(int control, std::int32_t row);
  // Gives a control the focus. Either Select moves the display's focus there
  // each time, wherever the person has put it since.
  void Select(int control);
  // The control with the focus: the one given it last, or the one the person
  // moved it to since (a display tells where: a click, Tab, a mnemonic).
  int Focus() const;

  // Redraws every control (or one) from its variable.
  void Display(int control = 0);
  // Brings every bound variable (or one) up to date from the screen.
  void Update(int control = 0);
  // Puts a key code into the window's keyboard buffer. The loop takes it as a
  // key press of the person's: an alerted key raises event::kAlertKey; a mouse
  // key code only becomes the current KeyCode() and raises nothing.
  void PressKey(int key);

  // Place and size in dialog units, of a control or (control 0) of the window.
  Position GetPosition(int control) const;
  void SetPosition(int control, std::optional<std::int32_t> x, std::optional<std::int32_t> y,
                   std::optional<std::int32_t> width, std::optional<std::int32_t> height);

  // A modal message box over this window: blocks this thread until a display
  // answers and returns the button pressed. Without a display it returns the
  // answer of a closed box at once (display/MessageBox.h).
  Button Message(std::string_view text, std::string_view title, MessageIcon icon, unsigned buttons,
                 Button default_button = Button::None, int mode = 0);

  // Attributes. Control 0 is the window itself.
  void SetTitle(std::string_view title);
  std::string Title() const;
  void SetHide(int control, bool hidden);
  bool Hidden(int control) const;
  void SetDisable(int control, bool disabled);
  bool Disabled(int control) const;
  void SetText(int control, std::string_view text);
  std::string Text(int control) const;
  // The screen value of a control: an entry's text, a check box's value, a
  // list's selected row as a number.
  std::string ScreenValue(int control) const;
  // Runtime attributes by number. Unset attributes read as 0.
  void SetAttribute(int control, int number, std::int64_t value);
  std::int64_t Attribute(int control, int number) const;

  // The snapshot a display would get now.
  std::shared_ptr<const WindowSnapshot> Snapshot() const;

  // The window opened last on the calling thread, nullptr when none.
  static Window* Current();

  struct Private;

 private:
  std::unique_ptr<Private> private_;
};

}  // namespace runtime
