// The search in the tree: the next entry after the selected row whose caption
// matches ?LOC:FIND, exactly or by part.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/text/Text.h"
#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "tavrix/search/AttributeWriter.h"
#include "tavrix/search/RuntimeAttributes.h"
#include "tavrix/search/SearchTexts.h"
#include "tavrix/treewindow/Controls.h"
#include "tavrix/treewindow/TreeWindow.h"

namespace tavrix {
namespace {

// Trailing blanks off, then upper case; leading blanks stay and count.
std::string Prepared(std::string_view text) { return runtime::Upper(runtime::Clip(text)); }

}  // namespace

void TreeWindow::FindNextEntry() {
  std::size_t match = 0;
  std::size_t position = 1;
  if (search_from_first_row_) {
    search_from_first_row_ = false;
  } else {
    position = static_cast<std::size_t>(window_.Choice(LIST1)) + 1;
  }
  const std::size_t records = state_.QPRCQ.Records();
  const std::string find = Prepared(state_.LOC.FIND.View());

  for (; position <= records; ++position) {
    state_.QPRCQ.Get(position);
    const std::string caption = Prepared(state_.QPRC.TEXTO.View());
    if (state_.LOC.EXACT != 0) {
      match = find == caption ? 1 : 0;
    } else {
      match = runtime::InString(find, caption, 1, 1);
    }
    if (match != 0) break;
  }

  if (match != 0) {
    // Scroll to the start, select the found row, then ask for no particular
    // top row (the window and the list ask for none, so the value is below
    // 1): the display scrolls just far enough to show the selected row.
    AttributeWriter::Set(window_, LIST1, attribute::kTopRow, 1);
    window_.Select(LIST1, static_cast<std::int32_t>(position));
    AttributeWriter::Set(window_, LIST1, attribute::kTopRow,
                         window_.Attribute(0, attribute::kTopRow) -
                             window_.Attribute(LIST1, attribute::kRowsAboveSelection) - 1);
    // SELECT raises no new selection; this one makes ?LOC:FIND show the found
    // caption, after the present event.
    runtime::Post(runtime::event::kNewSelection, LIST1, runtime::ThisThread());
    return;
  }

  std::string text = "'";
  text += runtime::Clip(state_.LOC.FIND.View());
  text += kNotFoundTail;
  text += kTwoLineBreaks;
  text += kSearchAgain;
  const runtime::Button answer = window_.Message(text, kSearchTitle, runtime::MessageIcon::Exclamation,
                                                 runtime::Button::Yes | runtime::Button::No);
  if (answer == runtime::Button::Yes) {
    window_.Select(LIST1, 1);
    search_from_first_row_ = true;
    runtime::Post(runtime::event::kAccepted, LOC_FIND, runtime::ThisThread());
  }
}

}  // namespace tavrix
