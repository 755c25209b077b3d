#pragma once
// A console state (the JSON that --json prints) drawn for a person: the tree
// window as text with its controls in their places (four dialog units a
// column, eight a line), the tree rows with indentation and fold marks, the
// message box open over it, then the error and the events. Pure; any thread.

#include <string>

#include "display/console/Json.h"

namespace console {

std::string RenderText(const Json& state);

}  // namespace console
