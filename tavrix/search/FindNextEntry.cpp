// The search in the tree: the next entry after the selected row whose caption
// matches ?LOC:FIND, exactly or by part, in any letter case and, when the
// suite asks for it (GLO:ACENTOS), without regard to accents.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/queue/QueueBase.h"
#include "runtime/text/CaselessPattern.h"
#include "runtime/text/Text.h"
#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/search/RuntimeAttributes.h"
#include "tavrix/search/SearchTexts.h"
#include "tavrix/treewindow/Controls.h"
#include "tavrix/treewindow/TreeWindow.h"

namespace tavrix {
namespace {

// GLO:ACENTOS when the search takes accented letters for their base letters.
constexpr std::uint8_t kIgnoreAccents = 1;

// The caption of the stored record at `position`, read where it lies.
std::string_view StoredCaption(const runtime::QueueBase& queue, std::size_t position) {
  const std::byte* record = queue.RecordBytes(position);
  return {reinterpret_cast<const char*>(record) + offsetof(QPRCRecord, TEXTO), sizeof(QPRCRecord::TEXTO)};
}

}  // namespace

void TreeWindow::FindNextEntry() {
  std::size_t match = 0;
  std::size_t position = 1;
  // The search a Yes posted comes from this thread, behind any search that
  // was already queued when the question was answered; those go on from the
  // selected row.
  if (first_row_searches_ > 0 && window_.PostedBy() == runtime::ThisThread()) {
    --first_row_searches_;
  } else {
    position = static_cast<std::size_t>(window_.Choice(LIST1)) + 1;
  }
  const std::size_t first = position;
  const std::size_t records = state_.QPRCQ.Records();
  // Read once a search: the setting is the suite's, the same for every tree.
  const runtime::Accents accents =
      rq40::GLO.ACENTOS == kIgnoreAccents ? runtime::Accents::Ignore : runtime::Accents::Keep;
  const runtime::CaselessPattern<sizeof state_.LOC.FIND> find(state_.LOC.FIND.View(), accents);
  const bool exact = state_.LOC.EXACT != 0;

  // Each caption is compared where the queue keeps it. Only the record the
  // walk ends on, the hit or else the last one, is read into the buffer, which
  // so ends as if every record on the way had been read into it.
  for (; position <= records; ++position) {
    const std::string_view caption = StoredCaption(state_.QPRCQ, position);
    match = exact ? (find.Equals(caption) ? 1 : 0) : find.FindIn(caption);
    if (match != 0) break;
  }
  if (match != 0) {
    state_.QPRCQ.Get(position);
    // Scroll to the start, select the found row, then ask for no particular
    // top row (the window and the list ask for none, so the value is below
    // 1): the display scrolls just far enough to show the selected row.
    window_.SetAttribute(LIST1, attribute::kTopRow, 1);
    window_.Select(LIST1, static_cast<std::int32_t>(position));
    window_.SetAttribute(
        LIST1, attribute::kTopRow,
        window_.Attribute(0, attribute::kTopRow) - window_.Attribute(LIST1, attribute::kRowsAboveSelection) - 1);
    // SELECT raises no new selection; this one makes ?LOC:FIND show the found
    // caption, after the present event.
    runtime::Post(runtime::event::kNewSelection, LIST1, runtime::ThisThread());
    return;
  }
  if (first <= records) state_.QPRCQ.Get(records);

  std::string text = "'";
  text += runtime::Clip(state_.LOC.FIND.View());
  text += kNotFoundTail;
  text += kTwoLineBreaks;
  text += kSearchAgain;
  const runtime::Button answer = window_.Message(text, kSearchTitle, runtime::MessageIcon::Exclamation,
                                                 runtime::Button::Yes | runtime::Button::No);
  if (answer == runtime::Button::Yes) {
    window_.Select(LIST1, 1);
    ++first_row_searches_;
    runtime::Post(runtime::event::kAccepted, LOC_FIND, runtime::ThisThread());
  }
}

}  // namespace tavrix
