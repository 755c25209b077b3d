/*
 * Decides whether a text may be stored in a given security field and, if not, says why in a
 * sentence for a person. FieldRefusal looks for control characters first and checks the length
 * after, so a text with both faults is told only of the first. FieldName opens both sentences.
 */
#include "siblings/kvb40/SecurityFields.h"

#include <cstdio>

#include "runtime/text/Text.h"

namespace kvb40 {
namespace {

// Takes in 0x80 to 0x9F, which are control characters in ISO 8859-1 too.
bool IsControl(unsigned char c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// A control character as a person names it.
std::string ControlName(unsigned char c) {
  switch (c) {
    case 0x00: return "NUL";
    case 0x09: return "TAB";
    case 0x0A: return "a line feed";
    case 0x0D: return "a carriage return";
    case 0x1B: return "ESC";
    case 0x7F: return "DEL";
    default: {
      char name[32];
      // The longest text is 26 characters and its end mark, so 32 are enough.
      std::snprintf(name, sizeof name, "the control character 0x%02X", static_cast<unsigned>(c));
      return name;
    }
  }
}

}  // namespace

const char* FieldName(SecurityField field) {
  switch (field) {
    case SecurityField::User: return "a user's name";
    case SecurityField::Group: return "a group";
    case SecurityField::Application: return "an application";
    case SecurityField::Procedure: return "a procedure key";
    case SecurityField::Control: return "a control's name";
    case SecurityField::ReadRights: return "a read-rights value";
    case SecurityField::ControlRights: return "a control's rights value";
  }
  return "a text";
}

std::optional<std::string> FieldRefusal(SecurityField field, std::string_view latin1) {
  for (std::size_t i = 0; i < latin1.size(); ++i) {
    // Where char is signed, a letter such as 0xF3 would be negative and pass for a control
    // character without this cast.
    const auto c = static_cast<unsigned char>(latin1[i]);
    if (IsControl(c)) {
      return std::string(FieldName(field)) + " takes no control characters (this one has " + ControlName(c) +
             " at character " + std::to_string(i + 1) + ")";
    }
  }
  // Trailing padding does not count: with a limit of 4, "ABCD" followed by blanks is accepted.
  const std::size_t length = runtime::Clip(latin1).size();
  const std::size_t limit = FieldLimit(field);
  if (length > limit) {
    return std::string(FieldName(field)) + " has at most " + std::to_string(limit) +
           (limit == 1 ? " character" : " characters") + " (this one has " + std::to_string(length) + ")";
  }
  return std::nullopt;
}

}  // namespace kvb40
