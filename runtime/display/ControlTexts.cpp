/*
 * Derives the texts a person reads or hears for a control. AccessibleName tries its sources in
 * order and returns the first that is not empty, using WithoutMnemonic and Trimmed on the caption
 * and KindName as the last resort.
 */
#include "runtime/display/ControlTexts.h"

namespace runtime {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";

std::string Trimmed(std::string text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button: return "Bot\xF3n";
    case ControlKind::Entry: return "Campo de texto";
    case ControlKind::Check: return "Casilla";
    case ControlKind::List: return "Lista";
    case ControlKind::DropList: return "Lista desplegable";
    case ControlKind::Sheet:
      // The literal is split because a hex escape takes every hex digit after it, and "a" is one;
      // joined, it would be read as part of the character code.
      return "Hoja de pesta\xF1"
             "as";
    case ControlKind::Tab:
      return "Pesta\xF1"
             "a";
    case ControlKind::Prompt: return "Texto";
    case ControlKind::Group: return "Grupo";
  }
  return "";
}

}  // namespace

std::string WithoutMnemonic(std::string_view caption) {
  std::string out;
  out.reserve(caption.size());
  for (std::size_t at = 0; at < caption.size(); ++at) {
    if (caption[at] != '&') {
      out += caption[at];
    } else if (at + 1 < caption.size() && caption[at + 1] == '&') {
      out += '&';
      ++at;
    }
  }
  return out;
}

std::string AccessibleName(const ControlSnapshot& control) {
  // A caption of only blanks or a lone "&" comes out empty here, so the tip is tried next.
  if (std::string caption = Trimmed(WithoutMnemonic(control.text)); !caption.empty()) return caption;
  if (!control.tip.empty()) return control.tip;
  if (!control.accessible_name.empty()) return control.accessible_name;
  if (!control.message.empty()) return control.message;
  if (control.format) {
    // Goes column by column: the first column's tip wins over the second one's header.
    for (const ListColumn& column : control.format->columns) {
      if (!column.header.empty()) return column.header;
      if (!column.tip.empty()) return column.tip;
    }
  }
  return KindName(control.kind);
}

}  // namespace runtime
