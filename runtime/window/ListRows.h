#pragma once
// The rows a list shows of its queue: one row per record, in the queue's
// order, read through the queue's layout and the list's format. The first
// column gives the row's text (through the column's picture), its colours,
// icon and tree level; every field of the record rides along by name.
//
// In a tree list a row is shown unless a folded (negative-level) entry above
// it holds it: an entry's children are the entries after it that are deeper,
// up to the next entry of equal or smaller depth.
//
// Call on the queue's owner thread; the rows are plain values afterwards.

#include <vector>

#include "runtime/display/Snapshot.h"
#include "runtime/queue/QueueBase.h"
#include "runtime/window/ListFormat.h"

namespace runtime {

std::vector<RowSnapshot> BuildRows(const QueueBase& queue, const ListFormat& format);

// Sets `shown` and `has_children` of rows whose `level` is set.
void MarkTree(std::vector<RowSnapshot>& rows);

}  // namespace runtime
