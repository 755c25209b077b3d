// The tree window's accepted controls and ?LIST1's new selections.

#include <cstddef>
#include <cstdint>

#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "runtime/window/Keys.h"
#include "siblings/berko/Berko.h"
#include "tavrix/launch/LaunchTexts.h"
#include "tavrix/module/Interface.h"
#include "tavrix/search/RuntimeAttributes.h"
#include "tavrix/treewindow/Controls.h"
#include "tavrix/treewindow/TreeWindow.h"

namespace tavrix {

classlib::Level TreeWindow::TakeAccepted() {
  const classlib::Level level = classlib::WindowManager::TakeAccepted();
  switch (window_.Accepted()) {
    case BUTTON1:
      // "Definidos por Usuario" is no menu entry: its thread is not kept, the
      // registry is not used and the tree stays up.
      Update();
      runtime::Start(berko::kBrwBAT, kProcedureStack);
      Reset(classlib::Force::No);
      break;
    case LIST1:
      state_.ChosenRow = window_.Choice(LIST1);
      if (state_.QPRCQ.Get(static_cast<std::size_t>(state_.ChosenRow)) != runtime::ErrorCode::None) {
        return classlib::Level::Notify;
      }
      LaunchEntry();
      window_.Select(LIST1, state_.ChosenRow);
      window_.SetAttribute(0, attribute::kSelectionMargin, 10);
      window_.Display();
      Update();
      break;
    case LOC_FIND: FindNextEntry(); break;
    case LIST2: {
      // Unfold every branch, so that the entry chosen in the flat list is a
      // visible row of the tree.
      ExpandEntries();
      const std::int32_t row = window_.Choice(LIST2);
      state_.QPRCQ.Get(static_cast<std::size_t>(row));
      window_.Select(LIST1, row);
      if (state_.LOC.EXACT != 0) {
        // The posted accepted event of ?LIST1 launches the entry once, after
        // this event; the double click in the keyboard buffer raises nothing
        // of its own.
        window_.PressKey(runtime::key::kMouseLeft2);
        runtime::Post(runtime::event::kAccepted, LIST1, runtime::ThisThread());
      }
      break;
    }
    case BUTTON7:
      Update();
      ExpandAll();
      break;
    case BUTTON8:
      Update();
      CollapseAll();
      break;
    case BUTTON4:
      Update();
      window_.SetHide(0, true);
      runtime::Notify(kTreeHiddenNotification, runtime::kMainThread, state_.LastThread);
      break;
    default: break;
  }
  return level;
}

classlib::Level TreeWindow::TakeNewSelection() {
  const classlib::Level level = classlib::WindowManager::TakeNewSelection();
  if (window_.Field() == LIST1) {
    state_.SelectedRow = window_.Choice(LIST1);
    // A row that cannot be read leaves the buffer, and so the search text,
    // as they were; nothing is shown.
    state_.QPRCQ.Get(static_cast<std::size_t>(state_.SelectedRow));
    state_.LOC.FIND = state_.QPRC.TEXTO.Clipped();
    window_.Display();
  }
  return level;
}

}  // namespace tavrix
