// Folding of the whole tree. The folded state lives only in the sign of each
// entry's level; its absolute value, the depth, is never changed here.

#include <cstdlib>

#include "tavrix/treewindow/TreeWindow.h"

namespace tavrix {

void TreeWindow::CollapseAll() {
  QPRCQueue& queue = state_.QPRCQ;
  QPRCRecord& entry = state_.QPRC;
  const std::size_t records = queue.Records();
  for (std::size_t position = 1; position <= records; ++position) {
    // An entry has children exactly when the one after it is deeper; the end
    // of the queue counts as depth 0, so the last entry never collapses.
    std::int32_t next_depth = 0;
    if (queue.Get(position + 1) == runtime::ErrorCode::None) next_depth = std::abs(entry.LEVEL);
    queue.Get(position);
    const std::int32_t depth = std::abs(entry.LEVEL);
    entry.LEVEL = depth >= next_depth ? depth : -depth;
    queue.Put();
  }
  state_.SelectedRow = 1;
  queue.Get(1);  // fails on an empty queue, which then stays as it is
  window_.Display();
}

void TreeWindow::ExpandEntries() {
  QPRCQueue& queue = state_.QPRCQ;
  const std::size_t records = queue.Records();
  for (std::size_t position = 1; position <= records; ++position) {
    queue.Get(position);
    state_.QPRC.LEVEL = std::abs(state_.QPRC.LEVEL);
    queue.Put();
  }
}

void TreeWindow::ExpandAll() {
  ExpandEntries();
  state_.SelectedRow = 1;
  state_.QPRCQ.Get(1);  // fails on an empty queue, which then stays as it is
  window_.Display();
}

}  // namespace tavrix
