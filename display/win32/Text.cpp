/*
 * Converts between Latin-1 bytes and wide strings one character at a time, and words the texts
 * that the windows show. Latin1 and FirstRefused share the limit 0xFF, so whatever the first
 * rejects the second can name. The functions that return the runtime's texts all widen them
 * through Wide.
 */
#include "display/win32/Text.h"

#include <vector>

#include "runtime/display/BoxLayout.h"
#include "runtime/display/ControlTexts.h"

namespace win32display {

std::wstring Wide(std::string_view latin1) {
  std::wstring wide;
  wide.reserve(latin1.size());
  // Through unsigned char first: where char is signed, byte 0xE9 would otherwise widen to 0xFFE9.
  for (const char byte : latin1) wide += static_cast<wchar_t>(static_cast<unsigned char>(byte));
  return wide;
}

std::optional<std::string> Latin1(std::wstring_view wide) {
  std::string latin1;
  latin1.reserve(wide.size());
  for (const wchar_t character : wide) {
    // One such character refuses the whole text; no partial result comes back.
    if (static_cast<unsigned>(character) > 0xFF) return std::nullopt;
    latin1 += static_cast<char>(character);
  }
  return latin1;
}

std::wstring FirstRefused(std::wstring_view wide) {
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const auto character = static_cast<unsigned>(wide[i]);
    if (character <= 0xFF) continue;
    // U+1F600 arrives as D83D DE00 and is returned whole, while a surrogate without its partner is
    // returned alone.
    const bool pair = character >= 0xD800 && character < 0xDC00 && i + 1 < wide.size() &&
                      static_cast<unsigned>(wide[i + 1]) >= 0xDC00 && static_cast<unsigned>(wide[i + 1]) < 0xE000;
    return std::wstring(wide.substr(i, pair ? 2 : 1));
  }
  return {};
}

std::wstring WithoutMnemonic(std::string_view latin1) { return Wide(runtime::WithoutMnemonic(latin1)); }

std::wstring AccessibleName(const runtime::ControlSnapshot& control) { return Wide(runtime::AccessibleName(control)); }

std::wstring RefusedHint(std::wstring_view character) {
  return L"\u00ab" + std::wstring(character) +
         L"\u00bb no se puede escribir aqu\u00ed: solo caracteres de ISO 8859-1 (Latin-1)";
}

std::wstring MessageText(std::string_view latin1) {
  const std::vector<std::string> lines = runtime::BoxLines(latin1);  // one at least
  std::wstring text = Wide(lines.front());
  // Breaks go only between lines, so a single line gets none.
  for (std::size_t at = 1; at < lines.size(); ++at) text += L"\r\n" + Wide(lines[at]);
  return text;
}

}  // namespace win32display
