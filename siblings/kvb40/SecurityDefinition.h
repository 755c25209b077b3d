#pragma once
// The security definition's window (KVB045) as every display and console
// sees it: a plain window of the runtime, drawn from its snapshot and driven
// by ordinary input, so that no display needs code of its own for it.
//
//   ?GRUPO          entry: the group whose rights are shown (the signed-in
//                   user's at first); accepting it shows another group's
//   ?DERECHOS       list: one row for each control, then each field
//                   ("CAMPO (ARCHIVO)"), with the right it has for the group
//   ?ESTADO         prompt: where the rights come from, the changes not
//                   saved, what the last save did
//   ?NORMAL ?OCULTO ?DESHABILITADO
//                   buttons: set the highlighted row's right (disabled where
//                   nothing can be saved: no database)
//   ?GUARDAR        button: saves every change in one transaction
//   ?CANCELAR       button: closes the window without saving, as the close
//                   request and Escape do
//
// Each row's record holds, besides its text: NOMBRE (the control or field),
// ARCHIVO (a field's file, else blank), DERECHO (the two characters LEERSCC
// would answer once saved) and CAMBIADO ("1" for a change not saved yet).
// ReadSecurityDefinition reads all of that back from a snapshot. Pure; any
// thread.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/Snapshot.h"
#include "siblings/kvb40/Export.h"

namespace kvb40 {

inline constexpr const char* kSecurityDefinitionName = "KVB40$KVB045";
inline constexpr const char* kGroupEntry = "?GRUPO";
inline constexpr const char* kRightsList = "?DERECHOS";
inline constexpr const char* kStatusLine = "?ESTADO";
inline constexpr const char* kNormalButton = "?NORMAL";
inline constexpr const char* kHiddenButton = "?OCULTO";
inline constexpr const char* kDisabledButton = "?DESHABILITADO";
inline constexpr const char* kSaveButton = "?GUARDAR";
inline constexpr const char* kCancelButton = "?CANCELAR";

struct KVB40_API SecurityDefinitionView {
  struct Row {
    std::int32_t record = 0;  // the list's row
    std::string name, file;   // ISO 8859-1, without their padding
    std::string rights;       // two characters
    bool changed = false;
  };
  std::string group;   // as the entry shows it
  std::string status;  // the status line
  std::vector<Row> rows;
  bool editable = false;  // the rights can be changed here (a database that can be written)
};

// nullopt when the window is not the security definition.
KVB40_API std::optional<SecurityDefinitionView> ReadSecurityDefinition(const runtime::WindowSnapshot& window);

// What the last save (?GUARDAR) of the security definition open on a thread
// did, told to a program that drives the window, which would otherwise have
// to read the status line's words. `number` is 0 while that definition saved
// nothing, and grows with every save of the process, so that a caller that
// noted it before pressing tells whether the press saved. Any thread.
struct KVB40_API SecuritySave {
  std::uint64_t number = 0;
  std::string error;                    // empty: saved; else why nothing was, as the database says it
  std::chrono::milliseconds waited{0};  // for the file's lock, which another program held
};
KVB40_API SecuritySave LastSecuritySave(runtime::ThreadNumber thread);

// "normal", "hidden", "disabled", or "other" for a value the window keeps as
// it is ("2X").
KVB40_API std::string RightWord(std::string_view rights);

}  // namespace kvb40
