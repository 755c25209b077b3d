#pragma once
// Which rows of a tree list a person has in sight, and which branches stand
// open: those that the folding shows and opens, and, as the desktops open
// the branches around a row selected inside a folded one (a search's hit),
// those branches with every row in them. The text console draws these rows,
// and what acts as a person (the driver, the console's commands) takes
// these. Pure; any thread.

#include <cstddef>
#include <optional>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/display/Snapshot.h"

namespace runtime {

struct RowFolding {
  int level = 0;       // negative while its branch is folded
  bool shown = false;  // the folding shows it
};

struct RowsInSight {
  std::vector<bool> drawn;
  std::vector<bool> open;  // a branch that stands open
};

// `selected`: the index of the selected row among `rows`, if any.
TAVRT_API RowsInSight InSight(const std::vector<RowFolding>& rows, std::optional<std::size_t> selected);
// Of a list's rows, around its selected row.
TAVRT_API RowsInSight InSight(const ControlSnapshot& list);

}  // namespace runtime
