/*
 * Picks the view class for a control from its kind and hands ownership to the caller. Most kinds
 * are built directly on the client widget, but a tab is built on its parent sheet. Whatever cannot
 * be matched becomes a group frame, so the result is never null.
 */
#include "display/qt/ButtonView.h"
#include "display/qt/CheckView.h"
#include "display/qt/ControlView.h"
#include "display/qt/DropListView.h"
#include "display/qt/EntryView.h"
#include "display/qt/GroupView.h"
#include "display/qt/ListView.h"
#include "display/qt/PromptView.h"
#include "display/qt/SheetView.h"

namespace qtdisplay {

std::unique_ptr<ControlView> MakeControlView(ControlHost& host, const runtime::ControlSnapshot& control,
                                             QWidget* client, ControlView* parent) {
  using runtime::ControlKind;
  switch (control.kind) {
    case ControlKind::Button: return std::make_unique<ButtonView>(host, control, client);
    case ControlKind::Entry: return std::make_unique<EntryView>(host, control, client);
    case ControlKind::Check: return std::make_unique<CheckView>(host, control, client);
    case ControlKind::List: return std::make_unique<ListView>(host, control, client);
    case ControlKind::DropList: return std::make_unique<DropListView>(host, control, client);
    case ControlKind::Sheet: return std::make_unique<SheetView>(host, control, client);
    case ControlKind::Tab:
      // The cast gives null both for a missing parent and for one that is not a sheet, so both
      // cases reach the group frame below.
      if (auto* sheet = dynamic_cast<SheetView*>(parent)) return std::make_unique<TabView>(host, control, *sheet);
      // A tab outside a sheet cannot be shown as a tab; a group frame is the nearest.
      return std::make_unique<GroupView>(host, control, client);
    case ControlKind::Prompt: return std::make_unique<PromptView>(host, control, client);
    case ControlKind::Group: return std::make_unique<GroupView>(host, control, client);
  }
  // Reached only when the kind holds a value that no case names, since each case returns.
  return std::make_unique<GroupView>(host, control, client);
}

}  // namespace qtdisplay
