#pragma once
// A window's toolbar: controls that stand for keys. A window manager with a
// toolbar (WindowManager::AddItem) alerts the toolbar's keys in SetAlerts and,
// when one of its controls is accepted and the window's own handling of the
// event went on, presses that control's key in the window; the key then
// arrives as the alerted-key event, as if the person had pressed it. A new
// toolbar has no controls and no keys.
//
// A toolbar belongs to one window and is used on that window's thread.

#include <optional>
#include <vector>

#include "classlib/Export.h"
#include "classlib/Level.h"

namespace runtime {
class Window;
}

namespace classlib {

class TAVCL_API ToolbarClass {
 public:
  struct TAVCL_API Button {
    int control = 0;
    int key = 0;
  };

  // Init starts without buttons; Kill removes them.
  void Init();
  void Kill();

  // Makes `control` of the window stand for `key`; a control added again
  // gets the new key.
  void AddButton(int control, int key);
  const std::vector<Button>& Buttons() const { return buttons_; }
  std::vector<int> Keys() const;
  std::optional<int> KeyOf(int control) const;

  // Alerts the toolbar's keys in `window`.
  void SetAlerts(runtime::Window& window) const;
  // The window's current event, when it is the accepted event of one of the
  // toolbar's controls: presses its key and returns Level::Notify, the event
  // being handled. Any other event: Level::Benign.
  Level TakeEvent(runtime::Window& window) const;

 private:
  std::vector<Button> buttons_;
};

}  // namespace classlib
