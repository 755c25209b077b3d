#pragma once
// Text at the edge between the runtime and Windows: the runtime's texts are
// ISO 8859-1, the wide API's UTF-16. Every Latin-1 byte is the code point of
// the same number, so the way in is lossless; on the way out a character that
// Latin-1 cannot hold is refused, never stored as '?'. Pure; any thread.

#include <optional>
#include <string>
#include <string_view>

#include "runtime/display/Snapshot.h"

namespace win32display {

std::wstring Wide(std::string_view latin1);
// nullopt when `wide` holds a character above U+00FF.
std::optional<std::string> Latin1(std::wstring_view wide);
// The first character of `wide` that Latin-1 cannot hold (a surrogate pair
// taken as one), empty when there is none.
std::wstring FirstRefused(std::wstring_view wide);

// The runtime's texts of a control (runtime/display/ControlTexts.h), wide.
std::wstring WithoutMnemonic(std::string_view latin1);
std::wstring AccessibleName(const runtime::ControlSnapshot& control);

// What the person reads when `character` is refused at the keyboard.
std::wstring RefusedHint(std::wstring_view character);

// A message box's text: its lines (runtime/display/BoxLayout.h) joined by CR LF.
std::wstring MessageText(std::string_view latin1);

}  // namespace win32display
