#pragma once
// What each text of the security database may hold: the one rule that every
// place that sets one keeps (the security subcommand, the console's `right`,
// the security definition's save), and that the database keeps itself, since
// it refuses a write of anything else. A text holds no control character
// (C0, DEL or C1: NUL, TAB, a line end, ESC ...) anywhere, and at most as
// many characters as the value it is compared with, not counting trailing
// blanks, which compare as none: a user's name as KVB:USUARIO holds it (30),
// a group as KVB:GRUPO (4), an application as KVB:APLICACION (12), a
// procedure key as the tree's menu holds one (255), a control's name as the
// security definition is handed it (41), a read-rights value one character
// and a control's rights two. Texts are ISO 8859-1. Pure; any thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "siblings/kvb40/Export.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/rq40/Rq40.h"

namespace kvb40 {

enum class SecurityField { User, Group, Application, Procedure, Control, ReadRights, ControlRights };

// The longest procedure key that is stored and asked about.
inline constexpr std::size_t kProcedureKeyLimit = 255;

// At most this many characters, trailing blanks not counted.
constexpr std::size_t FieldLimit(SecurityField field) {
  using KVB = rq40::KVBGroup;
  switch (field) {
    case SecurityField::User: return decltype(std::declval<KVB>().USUARIO.Get())::kMaxLength;
    case SecurityField::Group: return decltype(std::declval<KVB>().GRUPO.Get())::kSize;
    case SecurityField::Application: return decltype(std::declval<KVB>().APLICACION.Get())::kSize;
    case SecurityField::Procedure: return kProcedureKeyLimit;
    case SecurityField::Control: return sizeof(KVBQUEUECTLRecord::NOMBRECONTROL);
    case SecurityField::ReadRights: return 1;
    case SecurityField::ControlRights: return 2;
  }
  return 0;
}

// The field as a message names it: "a group", "a control's name".
KVB40_API const char* FieldName(SecurityField field);

// Why `latin1` cannot be stored as `field`, as a whole sentence that names
// the field ("a group has at most 4 characters (this one has 7)"); nullopt
// when it can.
KVB40_API std::optional<std::string> FieldRefusal(SecurityField field, std::string_view latin1);

}  // namespace kvb40
