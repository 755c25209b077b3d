// The ten administration procedures, chosen by the entry's procedure key.

#include <array>
#include <cstddef>

#include "runtime/thread/Thread.h"
#include "siblings/berko/Berko.h"
#include "siblings/padreno/Dreno.h"
#include "siblings/wupa/Wupa.h"
#include "siblings/zept9/Zept9.h"
#include "tavrix/launch/KeyComparison.h"
#include "tavrix/launch/LaunchTexts.h"
#include "tavrix/treewindow/TreeWindow.h"

namespace tavrix {
namespace {

struct MenuProcedure {
  const char* key;
  const runtime::NamedProcedure& procedure;
  std::size_t stack;
};

// In this order: the first key that matches is started. wupa:BrwFMT asks for
// a tenth of the others' stack.
const std::array<MenuProcedure, 10> kMenuProcedures = {{
    {"Berko:BrwARH", berko::kBrwARH, kProcedureStack},
    {"Adm070", berko::kAdm070, kProcedureStack},
    {"Adm010", berko::kAdm010, kProcedureStack},
    {"wupa:BrwFMT", wupa::kBrwFMT, 2500},
    {"Zept9:BrwTRC", zept9::kBrwTRC, kProcedureStack},
    {"Zept9:BrwDTR", zept9::kBrwDTR, kProcedureStack},
    {"wupa:WinCreaFMT", wupa::kWinCreaFMT, kProcedureStack},
    {"Dreno:BrwRMU", dreno::kBrwRMU, kProcedureStack},
    {"Berko:BrwVSV", berko::kBrwVSV, kProcedureStack},
    {"Zept9:BrwEPR", zept9::kBrwEPR, kProcedureStack},
}};

}  // namespace

void TreeWindow::StartMenuProcedure() {
  state_.LastThread = runtime::kNoThread;
  const auto key = state_.QPRC.PROCEDIMIENTO.View();
  for (const MenuProcedure& row : kMenuProcedures) {
    if (KeyEquals(key, row.key)) {
      state_.LastThread = runtime::Start(row.procedure, row.stack);
      return;
    }
  }
}

}  // namespace tavrix
