// Rights on single controls for the user's group, read once when the window
// opens. Every control under rights is also listed in KVBQUEUECTL, which the
// security definition hands to the system services.

#include <array>
#include <string_view>

#include "runtime/text/Text.h"
#include "tavrix/services/SystemServices.h"
#include "tavrix/treewindow/Controls.h"
#include "tavrix/treewindow/TreeWindow.h"

namespace tavrix {
namespace {

struct RightsControl {
  std::string_view name;  // as the system services know it, letter case included
  int number;
};

constexpr std::array<RightsControl, 5> kRightsControls{{
    {"?Button1", BUTTON1},
    {"?loc:find", LOC_FIND},
    {"?Button7", BUTTON7},
    {"?Button8", BUTTON8},
    {"?Button4", BUTTON4},
}};

constexpr std::string_view kReadRights = "1";
constexpr std::string_view kMayNotUse = "1";  // SCCNOEJEC: hide, or disable with "D"
constexpr std::string_view kDisabledNotHidden = "D";
constexpr std::string_view kOnlyWhenChanging = "2";  // SCCNOEJEC: disable under request 2
constexpr std::uint8_t kChangeRequest = 2;

// The i-th character of a text as a STRING(1): blank past its end.
runtime::String<1> CharacterAt(std::string_view text, std::size_t index) {
  return runtime::String<1>(index < text.size() ? text.substr(index, 1) : std::string_view{});
}

}  // namespace

void TreeWindow::ApplyControlRights() {
  state_.KVBQUEUECTL.Free();
  state_.ReadRights = CharacterAt(services::ProcedureRights(kTreeProcedure), 0);

  for (const RightsControl& control : kRightsControls) {
    state_.KVBQUEUECTL.Buffer().NOMBRECONTROL = control.name;
    state_.KVBQUEUECTL.Add();
    if (state_.ReadRights != kReadRights) continue;

    const std::string rights = services::ControlRights(kTreeProcedure, control.name);
    state_.ControlRights.SCCNOEJEC = CharacterAt(rights, 0);
    state_.ControlRights.SCCVER = CharacterAt(rights, 1);
    const std::string view_right = runtime::Upper(state_.ControlRights.SCCVER.Clipped());

    if (state_.ControlRights.SCCNOEJEC == kMayNotUse) {
      if (view_right == kDisabledNotHidden) {
        window_.SetDisable(control.number, true);
      } else {
        window_.SetHide(control.number, true);
      }
    }
    if (state_.ControlRights.SCCNOEJEC == kOnlyWhenChanging && Request == kChangeRequest && !view_right.empty()) {
      window_.SetDisable(control.number, true);
    }
  }
}

}  // namespace tavrix
