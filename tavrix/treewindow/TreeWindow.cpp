// The tree window's start and end: Init, Kill and Run(number, request).

#include "tavrix/treewindow/TreeWindow.h"

#include "classlib/Level.h"
#include "runtime/text/Text.h"
#include "runtime/thread/Thread.h"
#include "runtime/window/Keys.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/module/Interface.h"
#include "tavrix/module/ModuleServices.h"
#include "tavrix/search/RuntimeAttributes.h"
#include "tavrix/services/SystemServices.h"
#include "tavrix/treewindow/Controls.h"

namespace tavrix {
namespace {

constexpr int kAltF11 = runtime::key::kAlt | runtime::key::kF11;  // 0x47A
constexpr int kAltF12 = runtime::key::kAlt | runtime::key::kF12;  // 0x47B
static_assert(kAltF11 == 0x47A && kAltF12 == 0x47B);

constexpr std::string_view kBotonOn = "S";

}  // namespace

TreeWindow::TreeWindow(TreeState& state, runtime::Window& window, classlib::ToolbarClass& toolbar)
    : state_(state), window_(window), toolbar_(toolbar) {}

classlib::Level TreeWindow::Init() {
  CurrentErrors().SetProcedureName(kTreeProcedure);
  state_.SavedProcess = rq40::KVB.PROCESO.Get();
  Request = rq40::GLOBALREQUEST;

  if (const classlib::Level level = BaseInit(); level != classlib::Level::Benign) return level;

  FirstField = BUTTON1;
  VCRRequest = &rq40::VCRREQUEST.ThisThreadsAtomic();
  Errors = &CurrentErrors();
  AddItem(toolbar_);
  rq40::GLOBALREQUEST = 0;
  rq40::GLOBALRESPONSE = 0;
  AddItem(ModuleTranslator());

  rq40::KVB.PROCESO = kTreeProcedure;
  // A user without the right to the tree never sees the window.
  if (!services::MayUse(kTreeProcedure)) return classlib::Level::Fatal;

  // Added as BYTEs: the sum wraps as the field does.
  state_.RightsSum = static_cast<std::uint8_t>(rq40::KVB.A_ADI.Get() + rq40::KVB.A_MOD.Get() + rq40::KVB.A_BOR.Get() +
                                               rq40::KVB.A_VERONLY.Get());

  Open(window_, nullptr);
  state_.QPRCQ.Free();
  window_.SetTitle(kTreeTitle);
  if (rq40::GLO.BOTON.Get() == kBotonOn) {
    window_.SetAttribute(0, attribute::kStacking, 19);
    window_.SetAttribute(0, attribute::kStackingFlags, 16);
  }

  BuildMenuTree();
  CollapseAll();

  state_.HideAfterLaunch = rq40::KVB.OCULTAARBOL.Get().View().substr(0, 1);
  window_.Alert(kAltF12);
  window_.SetAttribute(LIST1, attribute::kRowHeight, 10);
  ApplyControlRights();
  window_.Alert(kAltF11);
  SetAlerts();
  runtime::Notify(kTreeOpenedNotification, runtime::kMainThread, 0);

  // The procedure in hand when the tree opened is shown selected in an
  // expanded tree; a key that is not in the tree leaves it collapsed.
  if (!state_.SavedProcess.IsBlank()) {
    state_.QPRC.PROCEDIMIENTO = runtime::Upper(state_.SavedProcess.Clipped());
    if (state_.QPRCQ.GetByKey(&QPRCRecord::PROCEDIMIENTO) == runtime::ErrorCode::None) {
      const std::size_t position = state_.QPRCQ.Pointer();
      ExpandEntries();
      state_.QPRCQ.Get(position);
      window_.Select(LIST1, static_cast<std::int32_t>(position));
    }
  }
  return classlib::Level::Benign;
}

classlib::Level TreeWindow::Kill() {
  if (const classlib::Level level = BaseKill(); level != classlib::Level::Benign) return level;

  state_.QPRCQ.Free();
  CurrentErrors().SetProcedureName();
  // KVB.PROCESO keeps "TavRIX:TreeApp": the suite reads it after the tree.
  return classlib::Level::Benign;
}

classlib::Level TreeWindow::Run(std::uint16_t number, std::uint8_t request) {
  // A user with none of the four access rights may only look.
  if (state_.RightsSum == 0) request = classlib::kViewRecord;
  return BaseRun(number, request);
}

}  // namespace tavrix
