/*
 * Puts access questions to KVB40, reading the user, application or group afresh from the shared
 * data, so a change there counts from the next call.
 */
#include "tavrix/services/SystemServices.h"

#include "runtime/text/Text.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/rq40/Rq40.h"

namespace tavrix::services {

bool MayUse(std::string_view procedure_key) {
  const auto user = rq40::KVB.USUARIO.Get();
  const auto application = rq40::KVB.APLICACION.Get();
  // Any nonzero answer admits. The key is clipped here, while the lookups below pass it as
  // received.
  return kvb40::O_VERIFI(user.CStr(), application.View(), runtime::Clip(procedure_key)) != 0;
}

std::string ProcedureRights(std::string_view procedure_key) {
  const auto application = rq40::KVB.APLICACION.Get();
  return kvb40::LEERSPR(application.View(), procedure_key);
}

std::string ControlRights(std::string_view procedure_key, std::string_view control_name) {
  const auto application = rq40::KVB.APLICACION.Get();
  const auto group = rq40::KVB.GRUPO.Get();
  // Goes by the group; the user is not passed.
  return kvb40::LEERSCC(application.View(), procedure_key, control_name, group.View());
}

}  // namespace tavrix::services
