#pragma once
// A window drawn as text for a person, from its JSON (WindowJson.h): its
// controls in their places (four dialog units a column, eight a line), framed
// with its title, then the message box open over it. A list control draws
// the window's "rows" (record, level, text, shown) with their record numbers,
// indentation and fold marks, keeping the "selected" record in view; a button
// shows its control name beside its caption; a drop-down list shows the text
// of the row its value names; "message" is the message box's JSON. Control
// characters of every text are drawn escaped (Utf8.h Escaped), so that a text
// that came from input cannot drive the terminal. Pure; any thread.

#include <string>

#include "display/console/Json.h"

namespace console {

std::string DrawWindow(const Json& window);
// A message box from its JSON ({"title", "text", "buttons", "default"}):
// framed, its text line by line, then its buttons, the default one in <>.
std::string DrawMessage(const Json& message);

}  // namespace console
