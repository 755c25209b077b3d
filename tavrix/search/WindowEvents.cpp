// Window-level events of the tree: shown again on request, ?LIST1 kept to the
// window's size, and the two hot keys to the system services.

#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/launch/LaunchTexts.h"
#include "tavrix/module/Interface.h"
#include "tavrix/search/RuntimeAttributes.h"
#include "tavrix/search/WindowEventTexts.h"
#include "tavrix/services/SystemServices.h"
#include "tavrix/treewindow/Controls.h"
#include "tavrix/treewindow/TreeWindow.h"

namespace tavrix {
namespace {

// The room the window keeps around ?LIST1: the search sheet and the button
// above it, and the frame.
constexpr std::int32_t kListWidthMargin = 9;
constexpr std::int32_t kListHeightMargin = 89;

// The message box has no line-break mark of its own and shows its text exactly
// as given, so each "|" of the question becomes a line break, written as in
// the search's question.
std::string BarsToLineBreaks(std::string_view text) {
  std::string lines;
  for (char c : text) {
    if (c == '|') {
      lines += "\r\n";
    } else {
      lines += c;
    }
  }
  return lines;
}

}  // namespace

classlib::Level TreeWindow::TakeWindowEvent() {
  const int event = window_.Event();
  switch (event) {
    case kShowTreeEvent:
      window_.SetHide(0, false);
      window_.Display();
      break;
    case kComeForwardEvent: {
      runtime::ThreadNumber thread = runtime::kNoThread;
      {
        auto registry = rq40::GLO.QVARIA.Acquire();
        thread = registry->Buffer().HILO;
      }
      if (thread != runtime::kNoThread) {
        window_.SetAttribute(0, attribute::kStacking, 19);
        window_.SetAttribute(0, attribute::kStackingFlags, 16);
        if (window_.Hidden(0)) {
          window_.SetAttribute(0, attribute::kStacking, 17);
          window_.SetAttribute(0, attribute::kStackingFlags, 1);
          window_.SetHide(0, false);
        }
        window_.SetAttribute(0, attribute::kStacking, 19);
        window_.SetAttribute(0, attribute::kStackingFlags, 16);
        window_.SetAttribute(0, attribute::kActivate, 1);
      }
      break;
    }
    case runtime::event::kResized: {
      const runtime::Position window = window_.GetPosition(0);
      // A window smaller than the margins leaves the list at 0, never at a
      // negative size.
      window_.SetPosition(LIST1, std::nullopt, std::nullopt, std::max<std::int32_t>(0, window.width - kListWidthMargin),
                          std::max<std::int32_t>(0, window.height - kListHeightMargin));
      break;
    }
    default: break;
  }

  const classlib::Level level = classlib::WindowManager::TakeWindowEvent();

  if (event == runtime::event::kAlertKey) {
    if (window_.KeyCode() == kKeyAltF11) {
      state_.FileSafeKey = kTreeProcedure;
      std::replace(state_.FileSafeKey.Data(), state_.FileSafeKey.Data() + state_.FileSafeKey.kSize, ':', '_');
      // The application goes with all its 12 characters.
      const runtime::String<12> application = rq40::KVB.APLICACION.Get();
      kvb40::O_TRAERTF(state_.FileSafeKey.Clipped(), application.View(), kModuleKey, kTreeProcedure);
    } else if (window_.KeyCode() == kKeyAltF12) {
      if (TakeSecurityDefinition() == classlib::Level::Notify) return classlib::Level::Notify;
    }
  }
  return level;
}

classlib::Level TreeWindow::TakeSecurityDefinition() {
  std::string title = kModuleKey;
  title += kVersionInTitle;
  title += rq40::KVB.CNFOPCION.Get().Clipped();
  const runtime::Button answer =
      window_.Message(BarsToLineBreaks(kSecurityQuestion), title, runtime::MessageIcon::Information,
                      runtime::Button::Yes | runtime::Button::Cancel, runtime::Button::Cancel, 2);
  if (answer != runtime::Button::Yes) return classlib::Level::Notify;

  // Shared by every thread: another tree may have changed it since this one
  // opened, and KVB045 defines the security of the procedure named there.
  rq40::KVB.PROCESO = kTreeProcedure;
  if (!services::MayUse(kSecurityProcedure)) return classlib::Level::Notify;
  kvb40::KVB045(state_.KVBQUEUECTL, state_.KVBQUEUECMP);
  return classlib::Level::Benign;
}

}  // namespace tavrix
