/*
 * Works out a tree list's drawn rows and open branches from signed levels and shown flags. The
 * snapshot overload reduces a list to those and finds the selected row; the other then opens the
 * branches around a hidden selection.
 */
#include "runtime/display/RowsInSight.h"

#include <cstdlib>
#include <utility>

namespace runtime {

RowsInSight InSight(const std::vector<RowFolding>& rows, std::optional<std::size_t> selected) {
  const std::size_t count = rows.size();
  RowsInSight sight{std::vector<bool>(count), std::vector<bool>(count)};
  std::vector<int> depth(count);
  for (std::size_t i = 0; i < count; ++i) {
    depth[i] = std::abs(rows[i].level);
    sight.open[i] = rows[i].level >= 0;
    sight.drawn[i] = rows[i].shown;
  }
  if (!selected || *selected >= count || sight.drawn[*selected]) return sight;
  int below = depth[*selected];
  // Walking up, only a row shallower than the last branch found is an ancestor. With levels 1, -2,
  // 3, 3 and the last row selected, rows 1 and 0 open; row 2 is a sibling.
  for (std::size_t j = *selected; j-- > 0;) {
    if (depth[j] < below) {
      sight.open[j] = true;
      below = depth[j];
    }
  }
  // A row is in sight when every branch above it is in sight and open.
  std::vector<std::pair<int, bool>> above;  // each branch's depth, and whether its rows are in sight
  for (std::size_t i = 0; i < count; ++i) {
    while (!above.empty() && above.back().first >= depth[i]) above.pop_back();
    sight.drawn[i] = sight.drawn[i] || above.empty() || above.back().second;
    above.emplace_back(depth[i], sight.drawn[i] && sight.open[i]);
  }
  return sight;
}

RowsInSight InSight(const ControlSnapshot& list) {
  std::vector<RowFolding> folding;
  std::optional<std::size_t> selected;
  if (list.rows) {
    folding.reserve(list.rows->size());
    for (std::size_t i = 0; i < list.rows->size(); ++i) {
      const RowSnapshot& row = (*list.rows)[i];
      folding.push_back({row.level, row.shown});
      // Should several rows carry the selected record, the last one wins.
      if (list.selected != 0 && row.record == list.selected) selected = i;
    }
  }
  return InSight(folding, selected);
}

}  // namespace runtime
