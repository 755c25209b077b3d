// The one way into the menu queue: the entry composed in the record buffer is
// added only when the signed-in user may use its procedure.

#include "siblings/kvb40/SecurityFields.h"
#include "tavrix/menu/MenuEntry.h"
#include "tavrix/services/SystemServices.h"
#include "tavrix/treewindow/TreeWindow.h"

namespace tavrix {

// Every key the menu holds is one the security database can grant.
static_assert(sizeof(QPRCRecord::PROCEDIMIENTO) <= kvb40::FieldLimit(kvb40::SecurityField::Procedure));

void TreeWindow::AddMenuEntry() {
  // A refused entry is left out without a word; the buffer keeps its fields
  // either way, and the next entry composed starts from them.
  if (services::MayUse(state_.QPRC.PROCEDIMIENTO.Clipped())) state_.QPRCQ.Add();
}

}  // namespace tavrix
