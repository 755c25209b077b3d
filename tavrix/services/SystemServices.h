#pragma once
// The system-services library as the module asks it, with the signed-in
// user's context filled in from the shared values. Synchronous; call on the
// tree window's thread.

#include <string>
#include <string_view>

namespace tavrix::services {

// O_VERIFI: whether KVB.USUARIO may run `procedure_key` in KVB.APLICACION.
// The user goes zero-terminated, the application with all 12 characters and
// the key without its trailing blanks.
bool MayUse(std::string_view procedure_key);

// LEERSPR for KVB.APLICACION (all 12 characters).
std::string ProcedureRights(std::string_view procedure_key);

// LEERSCC for KVB.APLICACION and KVB.GRUPO (all 4 characters); the optional
// fifth argument is left out.
std::string ControlRights(std::string_view procedure_key, std::string_view control_name);

}  // namespace tavrix::services
