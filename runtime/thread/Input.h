#pragma once
// What a display sends back: the person's input to one window. It travels to
// the window's own thread as a message and is acted on there (Window.h).

#include <cstdint>
#include <string>

#include "runtime/base/Export.h"

namespace runtime {

enum class InputKind {
  Accept,        // a control accepted: a button pressed, an entry's Enter with `value`,
                 // a check box clicked with its new `value`, a list row confirmed (`row`)
  Highlight,     // a list's highlight moved to `row`
  Key,           // key `key` pressed while the window has the focus; Alt with a button's
                 // mnemonic letter presses that button
  Resize,        // the window resized to `width` by `height` dialog units
  Fold,          // a tree list's branch at `row` folded (`folded`) or unfolded
  CloseRequest,  // the person asks the window to close
  Focus,         // the keyboard focus moved to `control` (a click, Tab, a mnemonic)
};

struct TAVRT_API Input {
  InputKind kind = InputKind::Accept;
  int control = 0;
  std::string value;  // ISO 8859-1
  std::int32_t row = 0;
  int key = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool folded = false;
};

}  // namespace runtime
