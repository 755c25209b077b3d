/*
 * Chooses the answer for a message box closed without a button, and gives icons and buttons their
 * lower-case names for texts such as the driver's refusals.
 */
#include "runtime/display/MessageBox.h"

namespace runtime {

Button ClosedAnswer(const MessageRequest& request) {
  if (request.buttons & unsigned(Button::Cancel)) return Button::Cancel;
  if (request.buttons & unsigned(Button::No)) return Button::No;
  if (request.default_button != Button::None) return request.default_button;
  // Reached with neither Cancel, No nor a default button: the lowest bit offered wins, and an
  // empty mask falls through to None.
  for (unsigned bit = 1; bit <= unsigned(Button::Help); bit <<= 1) {
    if (request.buttons & bit) return static_cast<Button>(bit);
  }
  return Button::None;
}

const char* Name(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None: return "none";
    case MessageIcon::Exclamation: return "exclamation";
    case MessageIcon::Information: return "information";
    case MessageIcon::Question: return "question";
    case MessageIcon::Error: return "error";
  }
  // Reached only by a value outside the enumerators; with no default case, compilers can warn when
  // a new icon is not handled.
  return "none";
}

const char* Name(Button button) {
  switch (button) {
    case Button::None: return "none";
    case Button::Ok: return "ok";
    case Button::Yes: return "yes";
    case Button::No: return "no";
    case Button::Abort: return "abort";
    case Button::Retry: return "retry";
    case Button::Ignore: return "ignore";
    case Button::Cancel: return "cancel";
    case Button::Help: return "help";
  }
  // A combination of buttons has no single name.
  return "none";
}

}  // namespace runtime
