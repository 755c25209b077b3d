#pragma once
// A window drawn as text for a person, from its JSON (WindowJson.h): its
// controls in their places (four dialog units a column, eight a line), framed
// with its title, then the message box open over it. A list control draws
// the window's "rows" (record, level, text, shown) with indentation and fold
// marks, keeping the "selected" record in view; a drop-down list shows the
// text of the row its value names; "message" is the message box's JSON.
// Pure; any thread.

#include <string>

#include "display/console/Json.h"

namespace console {

std::string DrawWindow(const Json& window);

}  // namespace console
