/*
 * Converts between the runtime's one-byte text and wide strings, and builds the wording shown or
 * announced to the person. Latin-1 codes equal the first 256 of Unicode, so Wide only widens each
 * byte, while Latin1 can refuse. FirstRefused finds the character that made it refuse, in the form
 * RefusedHint quotes. The functions share no state.
 */
#include "display/win32/Text.h"

namespace win32display {
namespace {

std::wstring Trimmed(std::wstring text) {
  const std::size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos) return {};
  const std::size_t last = text.find_last_not_of(L' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

std::wstring Wide(std::string_view latin1) {
  std::wstring wide;
  wide.reserve(latin1.size());
  // Through unsigned char first: where char is signed, 0xE9 would otherwise widen to 0xFFE9.
  for (const char byte : latin1) wide += static_cast<wchar_t>(static_cast<unsigned char>(byte));
  return wide;
}

// All or nothing: one character above 0xFF refuses the whole text. Empty input gives an empty
// string, not nullopt.
std::optional<std::string> Latin1(std::wstring_view wide) {
  std::string latin1;
  latin1.reserve(wide.size());
  for (const wchar_t character : wide) {
    if (static_cast<unsigned>(character) > 0xFF) return std::nullopt;
    latin1 += static_cast<char>(character);
  }
  return latin1;
}

std::wstring FirstRefused(std::wstring_view wide) {
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const auto character = static_cast<unsigned>(wide[i]);
    if (character <= 0xFF) continue;
    // A character beyond 0xFFFF takes two units, as D83D DE00 for U+1F600; both are returned so
    // that it stays whole. A half without its partner comes back alone.
    const bool pair = character >= 0xD800 && character < 0xDC00 && i + 1 < wide.size() &&
                      static_cast<unsigned>(wide[i + 1]) >= 0xDC00 && static_cast<unsigned>(wide[i + 1]) < 0xE000;
    return std::wstring(wide.substr(i, pair ? 2 : 1));
  }
  return {};
}

// "&Guardar && salir" becomes "Guardar & salir"; a single '&' at the end is dropped.
std::wstring WithoutMnemonic(std::string_view latin1) {
  std::wstring out;
  for (std::size_t i = 0; i < latin1.size(); ++i) {
    if (latin1[i] != '&') {
      out += static_cast<wchar_t>(static_cast<unsigned char>(latin1[i]));
    } else if (i + 1 < latin1.size() && latin1[i + 1] == '&') {
      out += L'&';
      ++i;
    }
  }
  return out;
}

// The first source with text wins, from the most specific to the kind's general name. The caption
// is trimmed after its '&' marks are gone, so one of only marks and spaces counts as empty.
std::wstring AccessibleName(const runtime::ControlSnapshot& control) {
  if (std::wstring caption = Trimmed(WithoutMnemonic(control.text)); !caption.empty()) return caption;
  if (!control.tip.empty()) return Wide(control.tip);
  if (!control.accessible_name.empty()) return Wide(control.accessible_name);
  if (!control.message.empty()) return Wide(control.message);
  if (control.format) {
    // A column's header goes before its tip, and a later column counts only if those before it
    // have neither.
    for (const runtime::ListColumn& column : control.format->columns) {
      if (!column.header.empty()) return Wide(column.header);
      if (!column.tip.empty()) return Wide(column.tip);
    }
  }
  // What the control is, never its name in the description ("?LIST2"), which
  // means nothing to the person.
  switch (control.kind) {
    case runtime::ControlKind::Button: return L"Bot\u00f3n";
    case runtime::ControlKind::Entry: return L"Campo de texto";
    case runtime::ControlKind::Check: return L"Casilla";
    case runtime::ControlKind::List: return L"Lista";
    case runtime::ControlKind::DropList: return L"Lista desplegable";
    case runtime::ControlKind::Sheet: return L"Hoja de pesta\u00f1as";
    case runtime::ControlKind::Tab: return L"Pesta\u00f1a";
    case runtime::ControlKind::Prompt: return L"Texto";
    case runtime::ControlKind::Group: return L"Grupo";
  }
  return {};
}

std::wstring RefusedHint(std::wstring_view character) {
  return L"\u00ab" + std::wstring(character) +
         L"\u00bb no se puede escribir aqu\u00ed: solo caracteres de ISO 8859-1 (Latin-1)";
}

std::wstring MessageText(std::string_view latin1) {
  std::wstring text;
  for (std::size_t i = 0; i < latin1.size(); ++i) {
    const char byte = latin1[i];
    if (byte == '|') {
      text += L"\r\n";
    } else if (byte == '\r' && i + 1 < latin1.size() && latin1[i + 1] == '\n') {
      text += L"\r\n";
      ++i;
    } else if (byte == '\n') {
      text += L"\r\n";
    } else {
      text += static_cast<wchar_t>(static_cast<unsigned char>(byte));
    }
  }
  return text;
}

}  // namespace win32display
