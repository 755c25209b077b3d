#pragma once
// What a display shows of a list's new snapshot beside its rows, the same in
// every display: the window's selection when the window moved it or the rows
// were shown anew (a snapshot that only repeats it leaves the person's
// highlight alone), with the rows that the runtime attributes keep in view
// around it, and the row they ask for at the top. Pure; any thread.

#include <cstdint>

#include "runtime/base/Export.h"
#include "runtime/display/Snapshot.h"

namespace runtime {

struct ListShowing {
  bool select = false;   // show the snapshot's selected row as selected
  bool scroll = false;   // and bring it into view: the window moved it
  int keep_above = 0;    // rows kept in view above the selected row
  int margin = 0;        // rows kept in view around it
  std::int32_t top = 0;  // the row to show at the top, from 1; 0 for none
};

// `before`: the snapshot shown last, nullptr for the first. `rows_anew`: the
// display has just shown the rows again. `window_margin` and `window_top`:
// the window's own kSelectionMargin and kTopRow.
TAVRT_API ListShowing PlanListShowing(const ControlSnapshot* before, const ControlSnapshot& now, bool rows_anew,
                                      std::int64_t window_margin, std::int64_t window_top);

// A runtime attribute that was set on the control, 0 when none was.
TAVRT_API std::int64_t AttributeOf(const ControlSnapshot& control, int number);

}  // namespace runtime
