/*
 * Keeps a list of control and key pairs and turns the acceptance of a listed control into a press
 * of its key. SetAlerts and TakeEvent work from the same list, so a button added after SetAlerts
 * needs another call to have its key alerted.
 */
#include "classlib/ToolbarClass.h"

#include <algorithm>

#include "runtime/window/Events.h"
#include "runtime/window/Window.h"

namespace classlib {

void ToolbarClass::Init() { buttons_.clear(); }

void ToolbarClass::Kill() { buttons_.clear(); }

void ToolbarClass::AddButton(int control, int key) {
  auto found = std::find_if(buttons_.begin(), buttons_.end(),
                            [control](const Button& button) { return button.control == control; });
  // A known control keeps its place in the list, so each control appears once and KeyOf can stop
  // at the first match.
  if (found != buttons_.end())
    found->key = key;
  else
    buttons_.push_back(Button{control, key});
}

std::vector<int> ToolbarClass::Keys() const {
  std::vector<int> keys;
  for (const Button& button : buttons_) keys.push_back(button.key);
  return keys;
}

std::optional<int> ToolbarClass::KeyOf(int control) const {
  for (const Button& button : buttons_)
    if (button.control == control) return button.key;
  return std::nullopt;
}

void ToolbarClass::SetAlerts(runtime::Window& window) const {
  for (const Button& button : buttons_) window.Alert(button.key);
}

Level ToolbarClass::TakeEvent(runtime::Window& window) const {
  if (window.Event() != runtime::event::kAccepted) return Level::Benign;
  std::optional<int> key = KeyOf(window.Field());
  if (!key) return Level::Benign;
  window.PressKey(*key);
  return Level::Notify;
}

}  // namespace classlib
